#include "CasePrinter.h"
#include "desktop/GlTestContext.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <functional>

namespace {

using testcases::PrintTo;

using namespace desktoptest;
using platform::Entity;

constexpr glm::ivec2 kSize{160, 120};

// A small world with something of every kind a frame shows: a lit box and a code-built
// strip seen by the main camera, a box only a second camera sees, a picture and a label on a
// canvas.
struct Frame {
    platform::World world;
    platform::Camera* camera = nullptr;
    platform::Camera* second = nullptr;
    Entity* box = nullptr;
    platform::MeshRenderer* boxRenderer = nullptr;
    platform::MeshFilter* strip = nullptr;
    Entity* overlayBox = nullptr;
    platform::Light* light = nullptr;
    Entity* picture = nullptr;
    platform::Image* image = nullptr;
    platform::TextLabel* label = nullptr;

    Frame() {
        world.service<platform::RenderSettings>().setScreenSize(kSize.x, kSize.y);
        Entity& cam = world.createEntity("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<platform::Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
        camera->cullingMask = 1;
        Entity& cam2 = world.createEntity("Second Camera");
        cam2.transform().setPosition({0, 0, -10});
        second = &cam2.addComponent<platform::Camera>();
        second->depth = 1;
        second->cullingMask = 1 << 5;
        Entity& sun = world.createEntity("Sun");
        light = &sun.addComponent<platform::Light>();

        box = &world.createEntity("Box");
        box->transform().setPosition({-2, 1, 0});
        boxRenderer = &box->addComponent<platform::MeshRenderer>();
        boxRenderer->primitive = "cube";
        boxRenderer->materialDesc.shader = "Standard";
        boxRenderer->materialDesc.color = {1, 0, 0, 1};
        Entity& s = world.createEntity("Strip");
        strip = &s.addComponent<platform::MeshFilter>();
        auto& sr = s.addComponent<platform::MeshRenderer>();
        sr.materialDesc.shader = "Unlit/Color";
        sr.materialDesc.color = {1, 1, 0, 1};
        square(2.0f);
        overlayBox = &world.createEntity("Overlay Box");
        overlayBox->setLayer(5);
        overlayBox->transform().setPosition({0, -2, 0});
        auto& ob = overlayBox->addComponent<platform::MeshRenderer>();
        ob.primitive = "cube";
        ob.materialDesc.shader = "Unlit/Color";
        ob.materialDesc.color = {0, 1, 0, 1};

        Entity& canvas = world.createEntity("Canvas");
        canvas.addComponent<platform::Canvas>();
        picture = &element(canvas, {30, 90}, {40, 40});
        image = &picture->addComponent<platform::Image>();
        image->setSprite(checker({255, 255, 255}));
        Entity& text = element(canvas, {120, 20}, {70, 30});
        label = &text.addComponent<platform::TextLabel>();
        label->setText("Go 1");
        label->setFontSize(20);
        world.step(0.0f);
    }

    void square(float x) {
        platform::Mesh& m = strip->mesh();
        m.setVertices({{x - 1, 0, 0}, {x - 1, 2, 0}, {x + 1, 2, 0}, {x + 1, 0, 0}});
        m.setTriangles({0, 1, 2, 0, 2, 3});
    }
    Entity& element(Entity& canvas, glm::vec2 centre, glm::vec2 size) {
        Entity& e = world.createEntity("Element", &canvas);
        auto& rt = e.addComponent<platform::RectTransform>();
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(centre - glm::vec2(kSize) * 0.5f);
        return e;
    }
    static platform::SpritePtr checker(glm::u8vec3 c) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 4; ++i) px.insert(px.end(), {c.x, c.y, c.z, std::uint8_t(255)});
        return platform::Sprite::fromPixels(2, 2, std::move(px));
    }
};

struct RepeatCase {
    const char* name;
    std::function<void(Frame&)> change; // empty: nothing changes
    glm::ivec2 size = kSize;
    // Painting over the canvases after prepare, in both frames (the second with its change).
    std::function<void(platform::desktop::UiRenderer&, bool changed)> paint = {};
};

class GlRendererRepeatTest : public GlTest, public ::testing::WithParamInterface<RepeatCase> {};

// Draws the world, applies the change and presents again without forcing: a frame that
// would look the same is left undrawn, every other is drawn as a forced frame would be.
TEST_P(GlRendererRepeatTest, OnlyAFrameThatWouldLookTheSameIsLeftUndrawn) {
    const RepeatCase& c = GetParam();
    Frame f;
    RenderTarget target(c.size);
    ASSERT_TRUE(target.complete());
    renderer->render(f.world, kSize); // the scene's first frame; its second warms up
    renderer->prepare(f.world, kSize);
    if (c.paint) c.paint(renderer->ui(), false);
    ASSERT_TRUE(renderer->present(false)) << "the warm-up frame is always drawn";

    if (c.change) c.change(f);
    f.world.step(0.0f);
    // Magenta marks what the renderer did not draw over.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->prepare(f.world, c.size);
    if (c.paint) c.paint(renderer->ui(), bool(c.change) || c.size != kSize);
    const bool drawn = renderer->present(false);
    const auto shot = target.read();

    if (!c.change && c.size == kSize) {
        EXPECT_FALSE(drawn);
        EXPECT_TRUE(near(shot.at(80, 60), {255, 0, 255}, 0)) << "the framebuffer is left alone";
        return;
    }
    ASSERT_TRUE(drawn);
    renderer->prepare(f.world, c.size);
    if (c.paint) c.paint(renderer->ui(), true);
    ASSERT_TRUE(renderer->present(true));
    const auto forced = target.read();
    ASSERT_EQ(shot.rgba.size(), forced.rgba.size());
    EXPECT_TRUE(shot.rgba == forced.rgba) << "drawn as a forced frame is";
    EXPECT_FALSE(near(shot.at(80, 60), {255, 0, 255}, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GlRendererRepeatTest,
    ::testing::Values(
        RepeatCase{"NothingChanges", {}},
        RepeatCase{"ABoxMoves",
                   [](Frame& f) {
                       f.box->transform().setPosition({-2.5f, 1, 0});
                   }},
        RepeatCase{
            "ABoxChangesColour",
            [](Frame& f) {
                f.boxRenderer->material().setColor(platform::Material::kMainColor, {1, 0.5f, 0, 1});
            }},
        RepeatCase{"ACodeBuiltMeshChangesInPlace", [](Frame& f) { f.square(2.5f); }},
        RepeatCase{"WhatOnlyTheSecondCameraSeesMoves",
                   [](Frame& f) {
                       f.overlayBox->transform().setPosition({0.5f, -2, 0});
                   }},
        RepeatCase{"TheBackgroundChanges",
                   [](Frame& f) {
                       f.camera->backgroundColor = {0, 0, 0.8f, 1};
                   }},
        RepeatCase{"TheLightTurns",
                   [](Frame& f) {
                       f.light->transform().setRotation(glm::quat({0.3f, 0.4f, 0}));
                   }},
        RepeatCase{
            "TheAmbientLightChanges",
            [](Frame& f) {
                f.world.service<platform::RenderSettings>().setAmbientLight({0.2f, 0.2f, 0.6f, 1});
            }},
        RepeatCase{"FogComesIn",
                   [](Frame& f) {
                       f.world.service<platform::RenderSettings>().setFog(
                           {{0.7f, 0.75f, 0.8f, 1}, 5.0f, 20.0f});
                   }},
        RepeatCase{"APictureChangesColour",
                   [](Frame& f) {
                       f.image->setColor({1, 0, 0, 1});
                   }},
        RepeatCase{"APictureGetsAnotherTexture",
                   [](Frame& f) {
                       f.image->setSprite(Frame::checker({0, 200, 0}));
                   }},
        RepeatCase{"APictureIsHidden", [](Frame& f) { f.picture->setActive(false); }},
        RepeatCase{"ALabelChangesItsText", [](Frame& f) { f.label->setText("Go 2"); }},
        RepeatCase{"TheFramebufferChangesSize", {}, {120, 90}},
        RepeatCase{"PaintingOverTheCanvasesChanges", [](Frame&) {}, kSize,
                   [](platform::desktop::UiRenderer& p, bool changed) {
                       p.rect({{10, 10}, {50, 30}},
                              changed ? glm::vec4(1, 1, 1, 1) : glm::vec4(0, 0, 0, 1));
                   }}));

} // namespace
