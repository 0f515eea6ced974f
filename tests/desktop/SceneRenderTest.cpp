/*
 * Draws small worlds through the real GL renderer into an offscreen target and checks single
 * pixels, draw counts and mesh uploads. A test places entities, calls draw() to step the world and
 * render one frame, then asks pixelOf() where a world point landed and compares the colour there.
 * The camera stands at z = -10 and looks towards +z over a blue background, so blue is also what
 * an empty or hidden spot reads as. World, camera and renderer are new for each test, while the GL
 * context is shared.
 */
#include "CasePrinter.h"
#include "desktop/GlTestContext.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stb/stb_image.h>

#include <filesystem>

namespace {

using testcases::PrintTo;

using namespace desktoptest;
using platform::Entity;
using platform::MeshRenderer;

// Goes to the screen settings, the render target and render() alike; pixelOf() gives coordinates
// that fit a shot only while the three agree.
constexpr glm::ivec2 kSize{160, 120};
constexpr glm::vec4 kBackground{0.0f, 0.0f, 1.0f, 1.0f};

class SceneRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base class only leaves the base's own SetUp, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        world.service<platform::RenderSettings>().setScreenSize(kSize.x, kSize.y);
        Entity& cam = world.createEntity("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<platform::Camera>();
        camera->backgroundColor = kBackground;
    }

    // Size 2 makes a cube reach one unit either way from its centre. The returned reference lets a
    // test change the renderer before the next draw().
    MeshRenderer& box(glm::vec3 at, glm::vec4 color, std::string shader = "Unlit/Color",
                      std::string mesh = "cube") {
        Entity& e = world.createEntity("Box");
        e.transform().setPosition(at);
        auto& r = e.addComponent<MeshRenderer>();
        r.primitive = std::move(mesh);
        r.size = glm::vec3(2.0f);
        r.materialDesc.shader = std::move(shader);
        r.materialDesc.color = color;
        return r;
    }

    // render() is given no target: it draws into the framebuffer that RenderTarget's constructor
    // and complete() leave bound, so the target has to come first. The pixels are read before the
    // target goes out of scope. The step lasts zero seconds, so no game time passes between shots.
    platform::desktop::Screenshot draw() {
        world.step(0.0f);
        RenderTarget target(kSize);
        EXPECT_TRUE(target.complete());
        renderer->render(world, kSize);
        return target.read();
    }

    // Where a world point lands on the target.
    glm::ivec2 pixelOf(glm::vec3 p) const {
        const glm::vec3 s = camera->worldToScreenPoint(p);
        return {int(s.x), int(s.y)};
    }

    platform::World world;
    platform::Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, BoxInFrontOfTheCameraShowsItsColourWhereItProjects) {
    box({0, 0, 0}, {1, 0, 0, 1}, "Standard");
    const auto shot = draw();

    const glm::ivec2 centre = pixelOf({0, 0, 0});
    const glm::u8vec4 c = shot.at(centre.x, centre.y);
    // The Standard shader is lit, so the exact red depends on the light; only a floor for red and
    // a ceiling for the other channels are checked.
    EXPECT_GT(c.x, 80) << "lit box is red";
    EXPECT_LT(c.y, 30);
    EXPECT_LT(c.z, 30);
    EXPECT_TRUE(near(shot.at(2, 2), {0, 0, 255})) << "background around it";

    // Through a PNG file and back, as the screenshot option writes it.
    const auto file = std::filesystem::temp_directory_path() / "tank_scene_render_test.png";
    ASSERT_TRUE(shot.writePng(file));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives four bytes a pixel whatever the file holds, which the index
    // below relies on.
    stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(glm::ivec2(w, h), kSize);
    // PNG rows run from the top and the shot's from the bottom, so the row is turned over: pixel
    // (80, 60) of a 160 x 120 picture is in row 59, at index (59 * 160 + 80) * 4 = 38080.
    const std::size_t i =
        (std::size_t(h - 1 - centre.y) * std::size_t(w) + std::size_t(centre.x)) * 4;
    EXPECT_EQ(glm::u8vec3(png[i], png[i + 1], png[i + 2]), glm::u8vec3(c));
    stbi_image_free(png);
    std::filesystem::remove(file);
}

TEST_F(SceneRenderTest, NothingInFrontLeavesTheBackground) {
    box({0, 0, -20}, {1, 0, 0, 1}); // behind the camera
    const auto shot = draw();
    // The box lies on the camera's axis, so if it were mirrored through the eye instead of
    // dropped, it would show at the first of these points, the middle.
    for (glm::ivec2 p : {glm::ivec2(80, 60), glm::ivec2(5, 100), glm::ivec2(150, 10)})
        EXPECT_TRUE(near(shot.at(p.x, p.y), {0, 0, 255}));
}

// The expected colours follow from the blend. White at 0.6 gives 0.6 * 255 = 153 in each channel;
// half red over half blue gives 127.5 in both, within near()'s tolerance of 128; the additive case
// keeps the blue and adds full red.
struct MaterialCase {
    const char* name;
    const char* shader;
    glm::vec4 color;
    glm::vec4 color1;
    glm::ivec3 expected; // at the quad's centre, over the blue background
};

class MaterialRenderTest : public SceneRenderTest,
                           public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialRenderTest, ColourParametersReachThePixels) {
    const MaterialCase& c = GetParam();
    MeshRenderer& r = box({0, 0, 0}, c.color, c.shader, "quad");
    r.material().setColor("_Color1", c.color1);
    const auto shot = draw();
    const glm::ivec2 centre = pixelOf({0, 0, 0});
    EXPECT_TRUE(near(shot.at(centre.x, centre.y), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Materials, MaterialRenderTest,
    ::testing::Values(
        MaterialCase{"Tint", "Unlit/Color", {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 255, 0}},
        MaterialCase{
            "FlashBrightness", "Unlit/Color", {1, 1, 1, 1}, {0.6f, 0.6f, 0.6f, 1}, {153, 153, 153}},
        MaterialCase{
            "HalfAlphaBlends", "Unlit/Transparent", {1, 0, 0, 0.5f}, {1, 1, 1, 1}, {128, 0, 128}},
        MaterialCase{
            "ZeroAlphaHides", "Unlit/Transparent", {1, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 255}},
        MaterialCase{
            "AdditiveAdds", "Particles/Additive", {1, 0, 0, 1}, {1, 1, 1, 1}, {255, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRenderTest, MainTextureScaleAndOffsetPickThePartShown) {
    // Four texels: two green, then two blue. Scale 0.5 and offset 0.5 show only the blue half.
    std::vector<std::uint8_t> px = {0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // The quad spans x from -1 to 1, so the points at -0.5 and 0.5 have u = 0.25 and 0.75. Each
    // lies between two texels of one colour, so filtering between neighbours cannot change the
    // result.
    MeshRenderer& r = box({0, 0, 0}, {1, 1, 1, 1}, "Unlit/Texture", "quad");
    r.material().setMainTexture(platform::Texture::fromPixels(4, 1, px));
    const glm::ivec2 left = pixelOf({-0.5f, 0, 0}), right = pixelOf({0.5f, 0, 0});

    auto shot = draw();
    EXPECT_TRUE(near(shot.at(left.x, left.y), {0, 255, 0})) << "whole texture: green on the left";
    EXPECT_TRUE(near(shot.at(right.x, right.y), {0, 0, 255}));

    // u now becomes u * 0.5 + 0.5: 0.25 gives 0.625 and 0.75 gives 0.875, both in the blue half
    // that starts at 0.5.
    r.material().setMainTextureScale({0.5f, 1.0f});
    r.material().setMainTextureOffset({0.5f, 0.0f});
    shot = draw();
    EXPECT_TRUE(near(shot.at(left.x, left.y), {0, 0, 255})) << "offset half: blue everywhere";
    EXPECT_TRUE(near(shot.at(right.x, right.y), {0, 0, 255}));
}

TEST_F(SceneRenderTest, CodeBuiltMeshIsUploadedAgainWhenItChanges) {
    Entity& e = world.createEntity("Strip");
    auto& filter = e.addComponent<platform::MeshFilter>();
    auto& r = e.addComponent<MeshRenderer>();
    r.materialDesc.shader = "Unlit/Color";
    r.materialDesc.color = {1, 1, 0, 1};
    // Rebuilds the filter's mesh in place as a 2 x 2 square centred on x. The corners run
    // clockwise as the camera sees them; the other way round the square would show its back, which
    // an opaque material does not draw.
    auto square = [&](float x) {
        platform::Mesh& m = filter.mesh();
        m.setVertices({{x - 1, -1, 0}, {x - 1, 1, 0}, {x + 1, 1, 0}, {x + 1, -1, 0}});
        m.setTriangles({0, 1, 2, 0, 2, 3});
    };
    square(-3.0f);
    const glm::ivec2 left = pixelOf({-3, 0, 0}), right = pixelOf({3, 0, 0});
    auto shot = draw();
    EXPECT_TRUE(near(shot.at(left.x, left.y), {255, 255, 0}));
    EXPECT_TRUE(near(shot.at(right.x, right.y), {0, 0, 255}));
    // Counted after the first frame, so that the mesh's first upload stays out of the comparison.
    const auto uploads = renderer->meshes().uploads();

    shot = draw();
    EXPECT_EQ(renderer->meshes().uploads(), uploads) << "unchanged mesh: no upload";

    square(3.0f);
    shot = draw();
    // Vertices and triangles are set in two edits, yet the mesh goes up once, at the next draw.
    EXPECT_EQ(renderer->meshes().uploads(), uploads + 1);
    EXPECT_TRUE(near(shot.at(left.x, left.y), {0, 0, 255}));
    EXPECT_TRUE(near(shot.at(right.x, right.y), {255, 255, 0}));
}

TEST_F(SceneRenderTest, RenderersSharingAMeshAreOneDrawWhateverTheirColours) {
    // A 5 x 5 grid of small cubes, each with a material of its own.
    std::vector<MeshRenderer*> boxes;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Cubes of 0.6 spaced 1.5 by 1 stay apart. The colour follows the grid place: x = y =
            // 0 is black at (-3, -2) and x = y = 4 is yellow at (3, 2).
            MeshRenderer& r = box({(x - 2) * 1.5f, (y - 2) * 1.0f, 0}, {1, 1, 1, 1});
            r.size = glm::vec3(0.6f);
            r.material().setMainColor({x / 4.0f, y / 4.0f, 0.0f, 1.0f});
            boxes.push_back(&r);
        }
    const auto shot = draw();
    // A material of its own does not split a cube from the batch; the two corner pixels below show
    // that each still got its own colour.
    EXPECT_EQ(renderer->scene().stats().drawCalls, 1);
    EXPECT_EQ(renderer->scene().stats().instances, 25);
    const glm::ivec2 first = pixelOf({-3, -2, 0}), last = pixelOf({3, 2, 0});
    EXPECT_TRUE(near(shot.at(first.x, first.y), {0, 0, 0}));
    EXPECT_TRUE(near(shot.at(last.x, last.y), {255, 255, 0}));

    // A translucent one draws apart, after the opaque batch.
    boxes[12]->material().setMainColor({1, 1, 1, 0.5f});
    // Index 12 is x = 2, y = 2, the middle cube. Only its alpha changed, which leaves 24 cubes in
    // the opaque call and adds a second call for this one.
    draw();
    EXPECT_EQ(renderer->scene().stats().drawCalls, 2);
}

TEST_F(SceneRenderTest, DisabledRenderersAndCulledLayersAreNotDrawn) {
    MeshRenderer& hidden = box({-3, 0, 0}, {1, 0, 0, 1});
    hidden.setEnabled(false);
    MeshRenderer& culled = box({3, 0, 0}, {0, 1, 0, 1});
    culled.entity().setLayer(8);
    // Each layer is one bit of the mask: with bit 8 cleared the camera passes over layer 8, though
    // the entity's renderer stays enabled.
    camera->cullingMask = ~(1 << 8);
    const auto shot = draw();
    EXPECT_EQ(renderer->scene().stats().instances, 0);
    for (glm::vec3 p : {glm::vec3(-3, 0, 0), glm::vec3(3, 0, 0)}) {
        const glm::ivec2 px = pixelOf(p);
        EXPECT_TRUE(near(shot.at(px.x, px.y), {0, 0, 255}));
    }
}

TEST_F(SceneRenderTest, FogTurnsFarThingsToItsColourAndAdditiveOnesToNothing) {
    // The camera is 10 in front of the quads: past the fog's end, fully fogged.
    world.service<platform::RenderSettings>().setFog({{1, 1, 0, 1}, 2.0f, 5.0f});
    const std::vector<std::uint8_t> grey = {128, 128, 128, 255};
    struct Case {
        const char* shader;
        bool textured;
        glm::ivec3 expected;
    };
    // Full fog turns the first four to yellow. The additive quad has to fade to black instead:
    // adding yellow to the blue behind it would give white.
    for (const Case c :
         {Case{"Unlit/Color", false, {255, 255, 0}}, Case{"Unlit/Texture", true, {255, 255, 0}},
          Case{"Standard", true, {255, 255, 0}}, Case{"Unlit/Transparent", false, {255, 255, 0}},
          Case{"Particles/Additive", true, {0, 0, 255}}}) {
        SCOPED_TRACE(std::string(c.shader) + (c.textured ? " textured" : ""));
        MeshRenderer& r = box({0, 0, 0}, {1, 0, 0, 1}, c.shader, "quad");
        if (c.textured) r.material().setMainTexture(platform::Texture::fromPixels(1, 1, grey));
        const auto shot = draw();
        const glm::ivec2 centre = pixelOf({0, 0, 0});
        EXPECT_TRUE(near(shot.at(centre.x, centre.y), c.expected));
        // The next case puts its quad at the same spot, so this one must be gone by then.
        world.destroy(r.entity());
    }
}

TEST_F(SceneRenderTest, TranslucentThingsShowTheirBackFacesOpaqueOnesDoNot) {
    // Quads face the camera from behind: turned half round, they show their backs.
    const std::vector<std::uint8_t> white = {255, 255, 255, 255};
    struct Case {
        const char* shader;
        glm::vec4 color;
        bool textured;
        glm::ivec3 expected;
    };
    // Blue means the back was left out, red that it was drawn. The white texture leaves the red
    // tint as it is, so both transparent cases expect the same colour.
    for (const Case c : {Case{"Unlit/Color", {1, 0, 0, 1}, false, {0, 0, 255}},
                         Case{"Unlit/Texture", {1, 0, 0, 1}, true, {0, 0, 255}},
                         Case{"Unlit/Transparent", {1, 0, 0, 1}, false, {255, 0, 0}},
                         Case{"Unlit/Transparent", {1, 0, 0, 1}, true, {255, 0, 0}}}) {
        SCOPED_TRACE(std::string(c.shader) + (c.textured ? " textured" : ""));
        MeshRenderer& r = box({0, 0, 0}, c.color, c.shader, "quad");
        r.transform().setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        if (c.textured) r.material().setMainTexture(platform::Texture::fromPixels(1, 1, white));
        const auto shot = draw();
        const glm::ivec2 centre = pixelOf({0, 0, 0});
        EXPECT_TRUE(near(shot.at(centre.x, centre.y), c.expected));
        world.destroy(r.entity());
    }
}

TEST_F(SceneRenderTest, ThingsOutsideTheViewAreLeftOutAndThingsReachingIntoItAreNot) {
    box({0, 0, 0}, {1, 0, 0, 1});
    box({0, 0, -20}, {0, 1, 0, 1});  // behind the camera
    box({40, 0, 0}, {0, 1, 0, 1});   // far off to the right
    box({0, 0, 2000}, {0, 1, 0, 1}); // beyond the far plane
    // Centred off screen to the left, but wide enough to cover the left edge.
    MeshRenderer& wide = box({-12, 0, 0}, {1, 1, 0, 1});
    // Spans x from -22 to -2, so a test of the centre alone would wrongly drop it, and it ends
    // short of the red box, which starts at -1.
    wide.size = {20, 2, 2};
    const auto shot = draw();
    // The red box and the wide one are drawn; the three green ones count as culled.
    EXPECT_EQ(renderer->scene().stats().instances, 2);
    EXPECT_EQ(renderer->scene().stats().culled, 3);
    EXPECT_TRUE(near(shot.at(1, kSize.y / 2), {255, 255, 0})) << "the wide box at the left edge";
    const glm::ivec2 centre = pixelOf({0, 0, 0});
    EXPECT_TRUE(near(shot.at(centre.x, centre.y), {255, 0, 0}));
}

// Pooled things wait inactive until a battle needs them; the second frame of a scene uploads
// them (and has the driver build its code for their kind of drawing) without showing them.
// The first draws only what it shows, so that it comes soon.
TEST_F(SceneRenderTest, AScenesSecondFrameUploadsWhatItMayShowLaterWithoutShowingIt) {
    box({-3, 0, 0}, {1, 0, 0, 1});
    MeshRenderer& pooled = box({3, 0, 0}, {1, 1, 0, 1}, "Particles/Additive", "sphere");
    pooled.entity().setActive(false);
    // Each draw() renders one frame, so this is the scene's first and the next call its second.
    draw();
    EXPECT_EQ(renderer->meshes().size(), 1u) << "the first frame uploads what it shows";
    const auto shot = draw();
    EXPECT_EQ(renderer->meshes().size(), 2u) << "the pooled sphere is uploaded";
    const glm::ivec2 at = pixelOf({3, 0, 0});
    // Additive yellow over blue would read as white, so plain blue proves that the sphere was not
    // drawn here.
    EXPECT_TRUE(near(shot.at(at.x, at.y), {0, 0, 255})) << "and not shown";
    EXPECT_TRUE(near(shot.at(0, 0), {0, 0, 255})) << "the warm-up pixel is cleared";
    EXPECT_TRUE(near(shot.at(pixelOf({-3, 0, 0}).x, pixelOf({-3, 0, 0}).y), {255, 0, 0}));
}

// The small cube's front is 7.5 from the camera and the wall's 11.5. The cube covers only the
// middle, so the corner pixel shows that the wall was drawn as well.
TEST_F(SceneRenderTest, TheNearerOfTwoOverlappingThingsShowsWhicheverIsFoundFirst) {
    // Drawn nearest first, the order must not change what the depth test decides.
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one first" : "far one first");
        std::vector<Entity*> made;
        auto add = [&](float z, glm::vec4 colour, glm::vec3 size) {
            MeshRenderer& r = box({0, 0, z}, colour, "Unlit/Color", "cube");
            r.size = size;
            made.push_back(&r.entity());
        };
        if (nearFirst) add(-2, {1, 0, 0, 1}, glm::vec3(1));
        add(2, {0, 1, 0, 1}, {40, 40, 1}); // a wall far larger than the view
        if (!nearFirst) add(-2, {1, 0, 0, 1}, glm::vec3(1));
        const auto shot = draw();
        const glm::ivec2 centre = pixelOf({0, 0, -2});
        EXPECT_TRUE(near(shot.at(centre.x, centre.y), {255, 0, 0}));
        EXPECT_TRUE(near(shot.at(2, 2), {0, 255, 0}));
        // Without this the second pass would still hold the first pass's near cube, made ahead of
        // its wall, and would no longer test the other order.
        for (Entity* e : made) world.destroy(*e);
    }
}

} // namespace
