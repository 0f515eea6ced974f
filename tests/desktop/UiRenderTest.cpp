#include "CasePrinter.h"
#include "desktop/GlTestContext.h"

#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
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

// Used for the world's screen, the target and the rendering alike, so one canvas unit is one pixel
// and the sample points can be worked out by hand.
constexpr glm::ivec2 kScreen{200, 100};

class UiRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp() leaves just that function, so this one has to stop by itself.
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
        // Positions are relative to the middle of the parent: (20, 50) becomes (-80, 0). With a
        // parent given, the point is a true screen position as long as that parent is itself
        // centred on the screen.
        rt.setAnchoredPosition(centre - glm::vec2(kScreen) * 0.5f);
        return e;
    }

    platform::desktop::Screenshot draw() {
        // A step of zero length brings the layout up to date without moving time. The target is
        // new for each picture, so nothing of an earlier one remains.
        world.step(0.0f);
        RenderTarget target(kScreen);
        renderer->render(world, kScreen);
        return target.read();
    }

    platform::World world;
    Entity* canvas = nullptr;
};

// One fill setting with a point on each side of its boundary. The meaning of origin depends on the
// method: in the cases below 0 is left and 1 is right for Horizontal, 0 is the bottom for
// Vertical, and 2 is the top for Radial360.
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
    // Lower-left corner of the 100 x 100 element centred on (100, 50). For LeftHalf the shown
    // point (25, 50) is therefore pixel (75, 50), and the empty one (75, 50) is pixel (125, 50).
    const glm::vec2 corner(50, 0);
    EXPECT_TRUE(near(shot.at(int(corner.x + c.filled.x), int(corner.y + c.filled.y)), {255, 0, 0}));
    EXPECT_TRUE(near(shot.at(int(corner.x + c.empty.x), int(corner.y + c.empty.y)), {0, 0, 0}));
}

// The right quarter starts at x 75, so 90 shows and 60 does not; a third from the bottom ends at y
// 33, between 15 and 50. A clockwise quarter from the top fills the upper right, and three
// quarters leave just the upper left empty.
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
    // The bytes start with the top row, while the picture's y counts from the bottom, so the first
    // row has to appear at y 80.
    image.setSprite(platform::Sprite::fromPixels(2, 2, px));
    const auto shot = draw();
    // The element covers x 60 to 140 and y 10 to 90, 40 units for each sprite pixel. The samples
    // lie near the corners, away from the middle where filtering mixes the colours.
    EXPECT_TRUE(near(shot.at(70, 80), {255, 0, 0}, 20)) << "upper left";
    EXPECT_TRUE(near(shot.at(130, 80), {0, 255, 0}, 20)) << "upper right";
    EXPECT_TRUE(near(shot.at(70, 20), {0, 0, 255}, 20)) << "lower left";
    EXPECT_TRUE(near(shot.at(130, 20), {255, 255, 255}, 20)) << "lower right";
}

// A large picture uploaded over several frames shows nothing (not a white box) until it is in.
TEST_F(UiRenderTest, APictureUploadedInSlicesShowsOnlyOnceItIsIn) {
    constexpr int kSide = 400; // past the size that is sliced
    std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255; // red
    renderer->textures().setSliceBudget(kSide * kSide / 3);
    auto& image = element({100, 50}, {80, 80}).addComponent<Image>();
    image.setSprite(platform::Sprite::fromPixels(kSide, kSide, std::move(px)));
    EXPECT_TRUE(near(draw().at(100, 50), {0, 0, 0})) << "nothing yet";
    for (int frame = 0; frame < 8 && renderer->textures().pendingUploads() > 0; ++frame) draw();
    EXPECT_EQ(renderer->textures().pendingUploads(), 0u);
    EXPECT_TRUE(near(draw().at(100, 50), {255, 0, 0}));
}

struct TurnCase {
    const char* name;
    float degrees; // counter-clockwise, the screen's y up
};

class ImageTurnTest : public UiRenderTest, public ::testing::WithParamInterface<TurnCase> {};

// A bar whose right half is red turns its red end the way its angle says, in every quadrant.
TEST_P(ImageTurnTest, ATurnedImagePointsWhereItsAngleSays) {
    const float radians = glm::radians(GetParam().degrees);
    std::vector<std::uint8_t> px = {0, 0, 255, 255, 255, 0, 0, 255};
    Entity& e = element({100, 50}, {80, 40});
    auto& image = e.addComponent<Image>();
    image.setSprite(platform::Sprite::fromPixels(2, 1, px));
    image.setPreserveAspect(true);
    e.transform().setLocalRotation(glm::angleAxis(radians, glm::vec3(0, 0, 1)));
    const auto shot = draw();
    const glm::vec2 way(std::cos(radians), std::sin(radians));
    const glm::vec2 tip = glm::vec2(100, 50) + way * 30.0f, tail = glm::vec2(100, 50) - way * 30.0f;
    EXPECT_TRUE(near(shot.at(int(tip.x), int(tip.y)), {255, 0, 0}, 30))
        << "tip at " << tip.x << "," << tip.y;
    EXPECT_TRUE(near(shot.at(int(tail.x), int(tail.y)), {0, 0, 255}, 30))
        << "tail at " << tail.x << "," << tail.y;
}

INSTANTIATE_TEST_SUITE_P(Turns, ImageTurnTest,
                         ::testing::Values(TurnCase{"Up", 90}, TurnCase{"Down", -90},
                                           TurnCase{"DownLeft", -140}, TurnCase{"DownRight", -40},
                                           TurnCase{"UpLeft", 140}, TurnCase{"Left", 180}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRenderTest, AlphaGroupsMultiplyDownAndLaterSiblingsDrawOnTop) {
    Entity& group = element({100, 50}, {200, 100});
    auto& alpha = group.addComponent<platform::AlphaGroup>();
    alpha.setAlpha(0.5f);
    element({100, 50}, {40, 40}, &group).addComponent<Image>().setColor({1, 1, 1, 1});
    // A later sibling outside the group draws over it at full strength.
    element({20, 50}, {20, 20}).addComponent<Image>().setColor({0, 1, 0, 1});
    auto shot = draw();
    // White at half strength over black is about 128 of 255.
    EXPECT_TRUE(near(shot.at(100, 50), {128, 128, 128}));
    EXPECT_TRUE(near(shot.at(20, 50), {0, 255, 0}));

    // The group's alpha is read anew for each picture; at zero its child disappears altogether.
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
    // An empty rectangle counts as not inked, which avoids a division by zero.
    return all ? float(lit) / float(all) : 0.0f;
}

TEST_F(UiRenderTest, ChineseAndEnglishLabelsPutGlyphsOnScreen) {
    if (!renderer->fonts().hasDefaultFont()) GTEST_SKIP() << "no Chinese-capable font installed";
    // Lets the layout measure text with the same fonts the renderer draws with.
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
    // The labels reach from y 20 to 80 and their one line sits in the middle, so the strips
    // outside must stay black.
    EXPECT_EQ(inked(shot, {0, 0}, {200, 20}), 0.0f) << "nothing below the labels";
    EXPECT_EQ(inked(shot, {0, 80}, {200, 100}), 0.0f) << "nothing above them";
    // Four Chinese characters and the seven letters of "English" are 11 different glyphs.
    EXPECT_GE(renderer->ui().atlas().glyphCount(), 10u);
}

// A panel scaling in shows its text at a new size every frame. The atlas must stay bounded,
// and starting it over must not lose the glyphs of text that stays the same.
TEST_F(UiRenderTest, TextAtEverNewSizesKeepsTheAtlasBoundedAndEveryLabelDrawn) {
    if (!renderer->fonts().hasDefaultFont()) GTEST_SKIP() << "no Chinese-capable font installed";
    world.service<platform::UiSystem>().setTextMeasurer(renderer->makeTextMeasurer());
    // This label covers y 70 to 100 and stays the same throughout; it is the one whose glyphs
    // could be lost when the atlas starts over.
    auto& steady = element({100, 85}, {200, 30}).addComponent<platform::TextLabel>();
    steady.setText("Coins:190");
    steady.setFontSize(16);
    steady.setAlignment(platform::TextAlignment::MiddleCenter);
    steady.setColor({1, 1, 1, 1});
    auto& growing = element({100, 35}, {4000, 400}).addComponent<platform::TextLabel>();
    growing.setText("过关啦胜利下一关再玩一次主页金币波数");
    growing.setAlignment(platform::TextAlignment::MiddleCenter);
    growing.setColor({1, 1, 1, 1});
    using Atlas = platform::desktop::GlyphAtlas;
    std::size_t mostPages = 0;
    // 71 sizes from 40 to 250, each with glyphs of its own for the growing text, which is far more
    // than the atlas may keep.
    for (int size = 40; size <= 250; size += 3) {
        growing.setFontSize(size);
        const auto shot = draw();
        mostPages = std::max(mostPages, renderer->ui().atlas().pageCount());
        // Fatal, so the run stops at the first size that loses the label and names it.
        ASSERT_GT(inked(shot, {40, 75}, {160, 95}), 0.03f) << "the steady label at size " << size;
    }
    // Proves that the limit was really reached; without that, the checks on the steady label would
    // say nothing about starting over.
    EXPECT_GT(mostPages, Atlas::kMaxPages) << "the text should have overflowed the atlas";
    EXPECT_LE(mostPages, Atlas::kMaxPages + 2) << "pages are reused after starting over";
}

TEST_F(UiRenderTest, SlicedImagesKeepTheirCornersAtAnySize) {
    // 9 x 9 pixels in 3 x 3 blocks: red corners, green edges, a blue middle, and a border of
    // one block all round (blocks, so filtering blends nothing inside a part).
    const glm::u8vec4 r{255, 0, 0, 255}, g{0, 255, 0, 255}, b{0, 0, 255, 255};
    const glm::u8vec4 blocks[9] = {r, g, r, g, b, g, r, g, r};
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // Whole-number division turns a pixel into its block: x 4, y 7 gives 2 * 3 + 1 = 7, a
            // green edge. The pattern is the same upside down, so the row order does not matter
            // here.
            const glm::u8vec4 c = blocks[(y / 3) * 3 + x / 3];
            px.insert(px.end(), {c.x, c.y, c.z, c.w});
        }
    const auto pixels = platform::Sprite::fromPixels(9, 9, px);
    // fromPixels() is given no border, so a second sprite is made on the same texture and area
    // with a border of 3 pixels on each side.
    const auto sprite = std::make_shared<const platform::Sprite>(pixels->texture(), pixels->rect(),
                                                                 glm::vec2(0.5f), glm::vec4(3.0f));
    // 120 x 60 centred on (100, 50): x 40..160, y 20..80; each border pixel covers 10 units.
    auto& image = element({100, 50}, {120, 60}).addComponent<Image>();
    image.setSprite(sprite);
    image.setType(Image::Type::Sliced);
    // 3 border pixels times 10/3 make a border 10 units wide, so the lower-left corner covers x 40
    // to 50 and y 20 to 30.
    image.setBorderScale(10.0f / 3.0f);
    auto shot = draw();
    EXPECT_TRUE(near(shot.at(45, 25), {255, 0, 0})) << "lower-left corner";
    EXPECT_TRUE(near(shot.at(155, 75), {255, 0, 0})) << "upper-right corner";
    EXPECT_TRUE(near(shot.at(70, 25), {0, 255, 0})) << "bottom edge, stretched";
    EXPECT_TRUE(near(shot.at(45, 50), {0, 255, 0})) << "left edge";
    EXPECT_TRUE(near(shot.at(100, 50), {0, 0, 255})) << "the middle";

    // A bordered fill keeps its end: at a third, the right edge sits at 80 and is green.
    image.setType(Image::Type::Filled);
    image.setFillMethod(Image::FillMethod::Horizontal);
    // A third of 120 is 40 units, from x 40 to 80. The last 10 of these are the border, so 75 is
    // green and not the blue of the middle.
    image.setFillAmount(1.0f / 3.0f);
    shot = draw();
    EXPECT_TRUE(near(shot.at(75, 50), {0, 255, 0})) << "the fill's own right edge";
    EXPECT_TRUE(near(shot.at(120, 50), {0, 0, 0})) << "past the fill";

    // Simple ignores the border: the picture is stretched whole.
    image.setType(Image::Type::Simple);
    shot = draw();
    EXPECT_TRUE(near(shot.at(100, 50), {0, 0, 255}));
    // Stretched whole, each block is 40 x 20 units, so (70, 25) now lies in the red corner block,
    // which reaches to x 80 and y 40.
    EXPECT_FALSE(near(shot.at(70, 25), {0, 255, 0}, 60)) << "no edge band at 30 units";
}

TEST_F(UiRenderTest, OutlinedAndShadowedLabelsDrawDarkAroundTheirGlyphs) {
    if (!renderer->fonts().hasDefaultFont()) GTEST_SKIP() << "no Chinese-capable font installed";
    world.service<platform::UiSystem>().setTextMeasurer(renderer->makeTextMeasurer());
    // A mid-grey ground, added first so that it lies under the label. It is neither dark nor
    // white, so dark pixels can come from the outline or the shadow alone.
    element({100, 50}, {200, 100}).addComponent<Image>().setColor({0.5f, 0.5f, 0.5f, 1});
    auto& label = element({100, 50}, {180, 60}).addComponent<platform::TextLabel>();
    label.setText("胜利 Win");
    label.setFontSize(28);
    label.setAlignment(platform::TextAlignment::MiddleCenter);
    label.setColor({1, 1, 1, 1});
    auto dark = [](const platform::desktop::Screenshot& shot) {
        int n = 0;
        for (int y = 10; y < 90; ++y)
            for (int x = 10; x < 190; ++x)
                if (shot.at(x, y).x < 40) ++n;
        return n;
    };
    const int plain = dark(draw());
    // The soft edges of white glyphs on grey must not count as dark, or the later numbers would
    // mean nothing.
    EXPECT_EQ(plain, 0);
    label.setOutline({0, 0, 0, 1}, 2.0f);
    const int outlined = dark(draw());
    EXPECT_GT(outlined, 100);
    // The outline stays on, so any further dark pixels are the shadow's, which is shifted 4 units
    // down.
    label.setShadow({0, 0, 0, 1}, {0, -4});
    EXPECT_GT(dark(draw()), outlined) << "the shadow shows below the outline";
}

TEST_F(UiRenderTest, TheFocusMarkRingsTheButtonAndLeavesItsFaceAlone) {
    // Needed so that the ring's texture can be found by its resource path.
    world.resources().setRoot(TANK_RESOURCE_DIR);
    const platform::Rect button{{60, 30}, {140, 70}};
    for (const char* sprite : {"", "Textures/UI/FocusRing"}) {
        renderer->ui().setFocusSprite(sprite);
        // The target is made before begin(), as the mark is drawn into it. The UI renderer is
        // driven directly here, so the mark is the only thing in the picture.
        RenderTarget target(kScreen);
        auto& ui = renderer->ui();
        ui.begin(kScreen);
        ui.focusMark(world, button);
        ui.end();
        const auto shot = target.read();
        // A yellow mark along the edges (the ring stands a little outside), none inside.
        int lit = 0;
        // 100 columns by 8 rows around the lower edge at 30 and the upper edge at 70 make 800
        // samples. More than 100 must be yellow: high red and green with little blue.
        for (int x = 50; x < 150; ++x)
            for (int y : {24, 26, 28, 30, 31, 72, 74, 76})
                if (shot.at(x, y).x > 120 && shot.at(x, y).y > 90 && shot.at(x, y).z < 80) ++lit;
        EXPECT_GT(lit, 100) << "sprite '" << sprite << "'";
        EXPECT_TRUE(near(shot.at(100, 50), {0, 0, 0})) << "sprite '" << sprite << "'";
    }
}

TEST_F(UiRenderTest, AnEnvelopedPictureCoversItsRectangleAndCropsTheOverflow) {
    // 2 x 1 pixels, red and green, on a square: fitted it leaves bands above and below;
    // enveloped it fills the square with the middle of the picture, half red, half green.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
    auto& image = element({100, 50}, {80, 80}).addComponent<Image>();
    image.setSprite(platform::Sprite::fromPixels(2, 1, px));
    image.setPreserveAspect(true);
    auto shot = draw();
    // At two to one the fitted picture is 80 x 40 and covers y 30 to 70, so 85 lies above it.
    EXPECT_TRUE(near(shot.at(100, 85), {0, 0, 0})) << "fitted: a band above";
    image.setEnvelope(true);
    shot = draw();
    // Enveloped, the picture is 160 x 80 before cropping, so its height fills the square. The
    // sample lies on the seam between the two pixels, where filtering mixes red and green evenly.
    EXPECT_TRUE(near(shot.at(100, 85), {128, 128, 0}, 40)) << "covered to the top";
    EXPECT_TRUE(near(shot.at(62, 50), {200, 55, 0}, 60)) << "the left edge shows red";
    EXPECT_TRUE(near(shot.at(138, 50), {55, 200, 0}, 60));
    // Uncropped, the picture would start at x 20 and cover this point; the rectangle itself starts
    // at 60.
    EXPECT_TRUE(near(shot.at(30, 50), {0, 0, 0})) << "nothing drawn outside the rectangle";
}

} // namespace
