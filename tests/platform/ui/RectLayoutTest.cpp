#include "platform/core/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestKit.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using testcases::PrintTo;

// Compares edges with a small tolerance, because scaling and rotating leave rounding errors that
// an exact comparison would reject.
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// ------------------------------------------------------------------------------ layout math

struct LayoutCase {
    // Also becomes the test's name once cleaned up below, so names must still differ after
    // punctuation and spaces are replaced.
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 min, max; // expected, in the parent's space
};

class LayoutMath : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutMath, PlacesTheRectangleInsideAnyParent) {
    const LayoutCase& c = GetParam();
    // A 100 x 200 parent with its pivot at its centre.
    const Rect parent{{-50, -100}, {50, 100}};
    // The size is the anchors' span plus sizeDelta, and the pivot lands on the matching point of
    // that span plus anchoredPosition. For "stretched with offsets" the size is 100 - 40 by 200 -
    // 60, or 60 x 140, centred on (-10, -10), which gives (-40, -80) to (20, 60).
    expectRect(RectTransform::layout(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition,
                                     c.sizeDelta),
               c.min, c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, LayoutMath,
    ::testing::Values(
        // Point anchors at the centre: sizeDelta is the size.
        LayoutCase{
            "centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {20, 10}, {-10, -5}, {10, 5}},
        // The pivot is the point anchoredPosition places.
        LayoutCase{
            "pivot lower left", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {20, 10}, {0, 0}, {20, 10}},
        LayoutCase{"pivot upper right",
                   {.5f, .5f},
                   {.5f, .5f},
                   {1, 1},
                   {5, 5},
                   {20, 10},
                   {-15, -5},
                   {5, 5}},
        // Top-right corner anchor, pinned 5 inside.
        LayoutCase{"corner anchor", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 40}, {15, 55}, {45, 95}},
        // Stretched: offsets (10, 20) from the lower left and (-30, -40) from the upper right
        // come out as sizeDelta = (-40, -60) and anchoredPosition = (-10, -10).
        LayoutCase{"stretched with offsets",
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {-10, -10},
                   {-40, -60},
                   {-40, -80},
                   {20, 60}},
        LayoutCase{"stretched with offsets, pivot lower left",
                   {0, 0},
                   {1, 1},
                   {0, 0},
                   {10, 20},
                   {-40, -60},
                   {-40, -80},
                   {20, 60}},
        // Stretched across the width only, 30 high along the bottom.
        LayoutCase{
            "bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 30}, {-50, -100}, {50, -70}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest does not accept spaces or commas in parameter names, so "pivot lower left"
        // becomes "pivot_lower_left". The cast is needed because std::isalnum is undefined for
        // negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class RectTest : public ::testing::Test {
protected:
    World world;
    // The canvas centre is therefore (500, 1000) on screen, the point from which the expected
    // rectangles below are worked out.
    Entity& root = uitest::canvas(world, {1000, 2000});
};

TEST_F(RectTest, CornerOffsetsOnStretchedAnchorsKeepTheOtherCorner) {
    RectTransform& panel = uitest::element(world, root, "panel", {0, 0});
    panel.setAnchors({0, 0}, {1, 1});
    // With anchors on all four canvas edges the offsets are distances from those edges: the upper
    // right corner becomes 1000 - 30 and 2000 - 40.
    panel.setOffsetMin({10, 20});
    panel.setOffsetMax({-30, -40});
    expectRect(panel.screenRect(), {10, 20}, {970, 1960});
    EXPECT_EQ(panel.offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(panel.offsetMax(), glm::vec2(-30, -40));
    // The safe-area inset of a portrait panel moves only its upper edge.
    panel.setOffsetMax({0, 90});
    // A positive upper offset reaches beyond the canvas, 2000 + 90, while the lower left corner
    // set earlier stays put.
    expectRect(panel.screenRect(), {10, 20}, {1000, 2090});
}

TEST_F(RectTest, ParentResizeKeepsAnchoredPositionAndTransformMovesAreKept) {
    RectTransform& form = uitest::element(world, root, "form", {200, 100}, {0, 100});
    RectTransform& corner = uitest::element(world, form.entity(), "corner", {20, 20});
    corner.setAnchors({1, 1}, {1, 1});
    corner.setPivot({1, 1});
    expectRect(corner.screenRect(), {580, 1130}, {600, 1150});
    // The form's right edge moves from 600 to 700, and the corner pinned to it follows without any
    // change to its own anchored position.
    form.setSizeDelta({400, 100});
    expectRect(corner.screenRect(), {680, 1130}, {700, 1150});
    EXPECT_EQ(corner.anchoredPosition(), glm::vec2(0, 0));

    // A slide through the Transform moves the anchored position with it.
    world.step(0.0f);
    Tweens::moveLocalY(form.entity(), -1100.0f, 0.5f).unscaled();
    // Thirty steps of 0.02 s make 0.6 s, longer than the 0.5 s slide, so the tween has ended and
    // its target can be compared exactly.
    for (int i = 0; i < 30; ++i) world.step(0.02f);
    EXPECT_EQ(form.transform().localPosition().y, -1100.0f);
    EXPECT_EQ(form.anchoredPosition(), glm::vec2(0, -1100));
    // Layout derives the local position from the anchored one. Had the slide not been carried over
    // into it, this call would put the form back at 100.
    world.service<UiSystem>().refreshLayout();
    EXPECT_EQ(form.transform().localPosition().y, -1100.0f) << "layout does not undo the slide";
}

TEST_F(RectTest, ScaleAndRotationShapeTheScreenRectangle) {
    RectTransform& box = uitest::element(world, root, "box", {100, 50});
    box.transform().setLocalScale(glm::vec3(2.0f));
    expectRect(box.screenRect(), {400, 950}, {600, 1050});
    box.transform().setLocalScale(glm::vec3(1.0f));
    box.transform().setLocalEulerAngles({0, 0, 90});
    expectRect(box.screenRect(), {475, 950}, {525, 1050});
    // Inside only because of the turn: unrotated, the box reaches y = 1025. The next point, x =
    // 540, is the reverse case, inside the unrotated box and outside the turned one.
    EXPECT_TRUE(box.containsScreenPoint({500, 1040}));
    EXPECT_FALSE(box.containsScreenPoint({540, 1000}));
    // A zero scale cannot be inverted to map the point back into the box, so even its centre has
    // to count as a miss.
    box.transform().setLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(box.containsScreenPoint({500, 1000})) << "scaled to nothing catches nothing";
}

// ---------------------------------------------------------------------------------- scaler

TEST(CanvasScalerMath, MatchLerpsWidthAndHeightRatiosInLogSpace) {
    // The expected scale is widthRatio^(1 - match) * heightRatio^match. At 2160 x 960 the ratios
    // are 2 and 0.5, so a match of 0.5 gives 1, where a plain average would give 1.25. At 720 x
    // 1280 both ratios are 2/3 and the match makes no difference.
    struct Case {
        glm::vec2 screen;
        float match, expected;
    } cases[] = {
        {{1080, 1920}, 0.0f, 1.0f}, {{1080, 1920}, 1.0f, 1.0f},    {{540, 1920}, 0.0f, 0.5f},
        {{540, 1920}, 1.0f, 1.0f},  {{540, 1920}, 0.5f, 0.70711f}, {{2160, 960}, 0.0f, 2.0f},
        {{2160, 960}, 1.0f, 0.5f},  {{2160, 960}, 0.5f, 1.0f},     {{720, 1280}, 0.3f, 0.66667f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::scaleFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScalerLayout, MatchByWidthOrHeightSizesTheCanvasAndItsElements) {
    struct Case {
        float match;
        // Screen size divided by scale. Matching the width gives 2160 / 1080 = 2 and a canvas of
        // 1080 x 480; matching the height gives 960 / 1920 = 0.5 and 4320 x 1920.
        glm::vec2 canvasSize;
        float boxSide; // pixels of a 100-unit box
    } cases[] = {{0.0f, {1080, 480}, 200.0f}, {1.0f, {4320, 1920}, 50.0f}};
    for (const Case& c : cases) {
        World world;
        world.service<RenderSettings>().setScreenSize(2160, 960);
        Entity& root = world.createEntity("Canvas");
        auto& scaler = root.addComponent<CanvasScaler>();
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = c.match;
        root.addComponent<Canvas>();
        RectTransform& full = uitest::element(world, root, "full", {0, 0});
        full.setAnchors({0, 0}, {1, 1});
        RectTransform& box = uitest::element(world, root, "box", {100, 100});
        world.service<UiSystem>().refreshLayout();
        EXPECT_NEAR(root.getComponent<RectTransform>()->size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(root.getComponent<RectTransform>()->size().y, c.canvasSize.y, 1e-2f);
        // A stretched element covers the whole screen at either scale, since canvas size and scale
        // cancel out.
        expectRect(full.screenRect(), {0, 0}, {2160, 960});
        EXPECT_NEAR(box.screenRect().width(), c.boxSide, 1e-3f);
        EXPECT_EQ(box.screenCenter(), glm::vec2(1080, 480));
    }
}

TEST(CanvasScalerMath, ALandscapeReferenceMatchesTheHeightOfWideScreensOnly) {
    CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.0f;
    struct Case {
        glm::vec2 landscape, screen;
        float match, expected;
    } cases[] = {
        {{0, 0}, {1280, 720}, 1.0f, 0.375f},        // none: the phone's design, by height
        {{2560, 1440}, {1280, 720}, 0.0f, 0.5f},    // wide: its height, whatever the match
        {{2560, 1440}, {1280, 720}, 1.0f, 0.5f},    //
        {{2560, 1440}, {1024, 768}, 0.0f, 0.5333f}, // 4:3 still by height
        {{2560, 1440}, {540, 960}, 0.0f, 0.5f},     // upright keeps the phone's design
        {{2560, 1440}, {800, 800}, 0.0f, 0.7407f},  // square is not landscape
    };
    for (const Case& c : cases) {
        scaler.landscapeReferenceResolution = c.landscape;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.scaleFactorFor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " landscape " << c.landscape.x;
    }
}

// -------------------------------------------------------------------------- widgets' state

TEST_F(RectTest, SliderValueDrivesItsFillAndPointerSetsIt) {
    RectTransform& bar = uitest::element(world, root, "bar", {400, 20});
    RectTransform& fill = uitest::element(world, bar.entity(), "fill", {0, 0});
    bar.entity().addComponent<Image>();
    auto& slider = bar.entity().addComponent<Slider>();
    slider.setFillRect(&fill);
    std::vector<float> heard;
    slider.onValueChanged().addListener([&](float v) { heard.push_back(v); });
    // The bar spans x from 300 to 700, so a quarter of its 400 pixels ends the fill at 400. The
    // fill has no size of its own and follows the anchors the slider gives it.
    slider.setValue(0.25f);
    expectRect(fill.screenRect(), {300, 990}, {400, 1010});
    // Out of range values are clamped before listeners are told, so they hear 1 and not 7.
    slider.setValue(7.0f);
    EXPECT_EQ(slider.value(), 1.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));

    UiSystem& ui = world.service<UiSystem>();
    ui.pointerDown(0, {600, 1000}); // three quarters along
    EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
    // The pointer has left the bar, but the pressed slider keeps receiving the drag, and the value
    // stops at its end.
    ui.pointerMove(0, {900, 1000}); // dragged past the end
    EXPECT_EQ(slider.value(), 1.0f);
    ui.pointerUp(0, {900, 1000});
    slider.setInteractable(false);
    // This is the bar's left end, which would set the value to 0 if the slider still responded.
    ui.pointerDown(0, {300, 1000});
    EXPECT_EQ(slider.value(), 1.0f);
}

TEST_F(RectTest, ImageSpriteFromResourcesHasItsNativeSize) {
    world.resources().setRoot(TANK_TEST_FIXTURES "/ui");
    RectTransform& rt = uitest::element(world, root, "icon", {10, 10});
    rt.setAnchors({0, 0}, {1, 0});
    auto& img = rt.entity().addComponent<Image>();
    img.setSpritePath("Textures/bar");
    ASSERT_TRUE(img.sprite());
    EXPECT_EQ(img.sprite()->nativeSize(), glm::vec2(48, 24));
    // The anchors span the canvas width here, so a sizeDelta of 48 alone would give a width of
    // 1048. Taking the native size has to pull the anchors together as well.
    img.setNativeSize();
    EXPECT_EQ(rt.size(), glm::vec2(48, 24));
    EXPECT_EQ(rt.anchorMax(), rt.anchorMin());

    Log::drain();
    img.setSpritePath("Textures/broken");
    // A failed load leaves no sprite at all; the picture shown before is not kept.
    EXPECT_FALSE(img.sprite());
    EXPECT_TRUE(Log::contains("Textures/broken"));
    img.setSpritePath("Textures/missing");
    EXPECT_FALSE(img.sprite());
    img.setFillAmount(3.0f);
    EXPECT_EQ(img.fillAmount(), 1.0f);
}

TEST_F(RectTest, TextLabelMeasuresThroughTheStandIn) {
    auto& label =
        uitest::element(world, root, "label", {10, 10}).entity().addComponent<TextLabel>();
    label.setFontSize(20);
    label.setText("abcd");
    EXPECT_EQ(label.preferredSize(), glm::vec2(40, 24));
    label.setText("你好\nab");
    EXPECT_EQ(label.preferredSize(), glm::vec2(40, 48));
}

TEST_F(RectTest, AlphaGroupsCascadeDownTheTree) {
    Entity& a = uitest::element(world, root, "a", {10, 10}).entity();
    Entity& b = uitest::element(world, a, "b", {10, 10}).entity();
    Entity& c = uitest::element(world, b, "c", {10, 10}).entity();
    auto& ga = a.addComponent<AlphaGroup>();
    auto& gb = b.addComponent<AlphaGroup>();
    auto& image = c.addComponent<Image>();
    ga.setAlpha(0.5f);
    gb.setAlpha(0.5f);
    image.setColor({1, 1, 1, 0.8f});
    // Alphas multiply on the way up, 0.5 * 0.5, and the image's own 0.8 then comes out as 0.2 when
    // drawn.
    EXPECT_FLOAT_EQ(AlphaGroup::alphaAt(c), 0.25f);
    EXPECT_FLOAT_EQ(image.drawColor().w, 0.2f);
    ga.setInteractable(false);
    EXPECT_FALSE(AlphaGroup::interactableAt(c));
    gb.setIgnoreParentGroups(true);
    EXPECT_TRUE(AlphaGroup::interactableAt(c));
    EXPECT_FLOAT_EQ(AlphaGroup::alphaAt(c), 0.5f);
    // A disabled group drops out together with its ignore flag, so the outer group's block reaches
    // c again.
    gb.setEnabled(false);
    EXPECT_FALSE(AlphaGroup::interactableAt(c));
    gb.setAlpha(4.0f);
    EXPECT_EQ(gb.alpha(), 1.0f);
}

TEST_F(RectTest, ScrollViewNormalisedPositionRunsFromBottomToTop) {
    RectTransform& view = uitest::element(world, root, "view", {200, 100});
    view.entity().addComponent<Image>();
    RectTransform& content = uitest::element(world, view.entity(), "content", {200, 300});
    content.setAnchors({0, 1}, {1, 1}); // hangs from the top
    content.setPivot({0.5f, 1});
    // Once the anchors span the view's width, sizeDelta.x is added to that width; 0 makes the
    // content exactly as wide as the view.
    content.setSizeDelta({0, 300});
    auto& scroll = view.entity().addComponent<ScrollView>();
    scroll.setContent(&content);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-5f);
    // The content is 300 high in a view of 100, so there are 200 to scroll: position 1 is y = 0,
    // position 0 is y = 200 and 0.5 is y = 100.
    scroll.setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content.anchoredPosition().y, 200.0f, 1e-3f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-5f);
    scroll.setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.anchoredPosition().y, 100.0f, 1e-3f);

    // A drag moves the content with the finger, but not past its ends.
    UiSystem& ui = world.service<UiSystem>();
    ui.pointerDown(0, uitest::kCentre);
    ui.pointerMove(0, uitest::kCentre + glm::vec2(0, 30));
    EXPECT_NEAR(content.anchoredPosition().y, 130.0f, 1e-3f);
    // Starting from 100, this drag would take the content to 600; it stops at 200, the lower end.
    ui.pointerMove(0, uitest::kCentre + glm::vec2(0, 500));
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-5f);
    ui.pointerUp(0, uitest::kCentre);
}

TEST_F(RectTest, TemplatesConfigureTheWidgets) {
    world.resources().setRoot(TANK_TEST_FIXTURES "/ui");
    Log::drain();
    Entity* panel = world.instantiate("UI/Panel", &root);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Log::drain().empty());
    world.service<UiSystem>().refreshLayout();
    // The form covers x from 200 to 800 and y from 900 to 1300, which puts the button's lower edge
    // at 920.
    Entity* btn = panel->find("Form/playBtn");
    ASSERT_NE(btn, nullptr);
    // Form: 600 x 400 centred 100 above the middle; the button sits 20 above its bottom.
    expectRect(btn->getComponent<RectTransform>()->screenRect(), {400, 920}, {600, 1000});
    EXPECT_FLOAT_EQ(btn->getComponent<Image>()->drawColor().w, 0.5f);
    EXPECT_EQ(btn->getComponent<Button>()->colors().pressed, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    auto* slider = panel->find("Form/bar")->getComponent<Slider>();
    EXPECT_EQ(slider->value(), 0.25f);
    // Nothing here calls setValue, so the fill's anchor shows that the value loaded from the
    // template reached the child too.
    EXPECT_EQ(slider->fillRect()->anchorMax(), glm::vec2(0.25f, 1));
    EXPECT_EQ(panel->find("Form/bar/Fill")->getComponent<Image>()->type(), Image::Type::Filled);
    EXPECT_EQ(panel->find("Form")->getComponent<Image>()->sprite()->nativeSize(),
              glm::vec2(48, 24));
}

} // namespace
