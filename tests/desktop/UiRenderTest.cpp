#include "CasePrinter.h"
#include "desktop/GlTestContext.h"

#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace {

using testcases::PrintTo;

using namespace desktoptest;
using platform::Entity;
using platform::Image;
using platform::RectTransform;

constexpr glm::ivec2 kScreen{200, 100};

class UiRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        world.service<platform::RenderSettings>().setScreenSize(kScreen.x, kScreen.y);
        canvas = &world.createEntity("Canvas");
        canvas->addComponent<platform::Canvas>();
    }

    // An element of a size centred on a screen point.
    Entity& element(glm::vec2 centre, glm::vec2 size, Entity* parent = nullptr) {
        Entity& e = world.createEntity("Element", parent ? parent : canvas);
        auto& rt = e.addComponent<RectTransform>();
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(centre - glm::vec2(kScreen) * 0.5f);
        return e;
    }

    platform::desktop::Screenshot draw() {
        world.step(0.0f);
        RenderTarget target(kScreen);
        renderer->render(world, kScreen);
        return target.read();
    }

    platform::World world;
    Entity* canvas = nullptr;
};

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    glm::vec2 filled; // a point of the 100 x 100 element (from its lower left) that shows
    glm::vec2 empty;  // and one that does not
};

class ImageFillTest : public UiRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, FilledImagesShowTheirAmountFromTheOrigin) {
    const FillCase& c = GetParam();
    Entity& e = element({100, 50}, {100, 100});
    auto& image = e.addComponent<Image>();
    image.setColor({1, 0, 0, 1});
    image.setType(Image::Type::Filled);
    image.setFillMethod(c.method);
    image.setFillOrigin(c.origin);
    image.setFillAmount(c.amount);
    const auto shot = draw();
    const glm::vec2 corner(50, 0);
    EXPECT_TRUE(near(shot.at(int(corner.x + c.filled.x), int(corner.y + c.filled.y)), {255, 0, 0}));
    EXPECT_TRUE(near(shot.at(int(corner.x + c.empty.x), int(corner.y + c.empty.y)), {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"LeftHalf", Image::FillMethod::Horizontal, 0, 0.5f, {25, 50}, {75, 50}},
        FillCase{"RightQuarter", Image::FillMethod::Horizontal, 1, 0.25f, {90, 50}, {60, 50}},
        FillCase{"BottomThird", Image::FillMethod::Vertical, 0, 0.33f, {50, 15}, {50, 50}},
        FillCase{"QuarterTurnFromTopClockwise",
                 Image::FillMethod::Radial360,
                 2,
                 0.25f,
                 {75, 75},
                 {25, 75}},
        FillCase{
            "ThreeQuartersFromTop", Image::FillMethod::Radial360, 2, 0.75f, {25, 25}, {25, 75}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRenderTest, SpriteKeepsItsRowsTheRightWayUp) {
    // 2 x 2 pixels, rows from the top: red, green / blue, white.
    std::vector<std::uint8_t> px = {255, 0, 0,   255, 0,   255, 0,   255,
                                    0,   0, 255, 255, 255, 255, 255, 255};
    auto& image = element({100, 50}, {80, 80}).addComponent<Image>();
    image.setSprite(platform::Sprite::fromPixels(2, 2, px));
    const auto shot = draw();
    EXPECT_TRUE(near(shot.at(70, 80), {255, 0, 0}, 20)) << "upper left";
    EXPECT_TRUE(near(shot.at(130, 80), {0, 255, 0}, 20)) << "upper right";
    EXPECT_TRUE(near(shot.at(70, 20), {0, 0, 255}, 20)) << "lower left";
    EXPECT_TRUE(near(shot.at(130, 20), {255, 255, 255}, 20)) << "lower right";
}

TEST_F(UiRenderTest, AlphaGroupsMultiplyDownAndLaterSiblingsDrawOnTop) {
    Entity& group = element({100, 50}, {200, 100});
    auto& alpha = group.addComponent<platform::AlphaGroup>();
    alpha.setAlpha(0.5f);
    element({100, 50}, {40, 40}, &group).addComponent<Image>().setColor({1, 1, 1, 1});
    // A later sibling outside the group draws over it at full strength.
    element({20, 50}, {20, 20}).addComponent<Image>().setColor({0, 1, 0, 1});
    auto shot = draw();
    EXPECT_TRUE(near(shot.at(100, 50), {128, 128, 128}));
    EXPECT_TRUE(near(shot.at(20, 50), {0, 255, 0}));

    alpha.setAlpha(0.0f);
    shot = draw();
    EXPECT_TRUE(near(shot.at(100, 50), {0, 0, 0}));
}

// The share of pixels in a rectangle brighter than the background.
float inked(const platform::desktop::Screenshot& shot, glm::ivec2 lo, glm::ivec2 hi) {
    int lit = 0, all = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x, ++all)
            if (shot.at(x, y).x > 100) ++lit;
    return all ? float(lit) / float(all) : 0.0f;
}

TEST_F(UiRenderTest, ChineseAndEnglishLabelsPutGlyphsOnScreen) {
    if (!renderer->fonts().hasDefaultFont()) GTEST_SKIP() << "no Chinese-capable font installed";
    world.service<platform::UiSystem>().setTextMeasurer(renderer->makeTextMeasurer());
    struct Label {
        const char* text;
        glm::vec2 centre;
    };
    const Label labels[] = {{"中文坦克", {50, 50}}, {"English", {150, 50}}};
    for (const Label& l : labels) {
        auto& label = element(l.centre, {96, 60}).addComponent<platform::TextLabel>();
        label.setText(l.text);
        label.setFontSize(20);
        label.setAlignment(platform::TextAlignment::MiddleCenter);
        label.setColor({1, 1, 1, 1});
    }
    const auto shot = draw();
    EXPECT_GT(inked(shot, {4, 30}, {96, 70}), 0.05f) << "Chinese glyphs";
    EXPECT_GT(inked(shot, {104, 30}, {196, 70}), 0.05f) << "English glyphs";
    EXPECT_EQ(inked(shot, {0, 0}, {200, 20}), 0.0f) << "nothing below the labels";
    EXPECT_EQ(inked(shot, {0, 80}, {200, 100}), 0.0f) << "nothing above them";
    EXPECT_GE(renderer->ui().atlas().glyphCount(), 10u);
}

} // namespace
