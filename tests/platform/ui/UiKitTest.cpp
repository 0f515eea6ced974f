/*
 * Checks the drawing side of the UI kit: cutting a sprite into nine-patch parts, reading its
 * border from a side file, the extra passes for text outlines and shadows, the press bounce of
 * buttons, and toggles. The slicing and effect functions fill a caller's buffer and return a
 * count, and the tests look at no entry beyond that count. Bounce and toggle tests send pointer
 * events through UiSystem; the bounce also needs world steps to advance, while a toggle changes
 * within the tap itself.
 */
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/NinePatch.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestKit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>

namespace {

using platform::NinePatch;
using platform::Rect;
using platform::TextLabel;

// ------------------------------------------------------------------------ nine-patch maths

struct SliceCase {
    // Used unchanged as the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Rect rect;
    // The sides are in x and z, the bottom in y and the top in w.
    glm::vec4 border; // pixels of a 100 x 50 sprite
    // Scales the border but not the rectangle: at 0.5 a 10 x 5 corner is drawn 5 x 2.5.
    float unitsPerPixel;
    int parts;
    glm::vec2 lowerLeftCorner; // size of the first part
    glm::vec2 middle;          // size of part n / 2 (the middle one of nine)
};

class NinePatchTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(NinePatchTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    const SliceCase& c = GetParam();
    // Using an offset part of the texture catches slicing that takes the texture coordinates to
    // run from 0 to 1.
    const Rect uv{{0.5f, 0.0f}, {1.0f, 0.5f}}; // the sprite is a quarter of its texture
    NinePatch::Parts parts;
    const int n = NinePatch::slice(c.rect, uv, {100, 50}, c.border, c.unitsPerPixel, parts);
    // Has to stop the test on a mismatch, because the count is used as an index below and 0 would
    // lead to parts[-1] turned into a huge number.
    ASSERT_EQ(n, c.parts);
    EXPECT_EQ(parts[0].rect.min, c.rect.min);
    EXPECT_FLOAT_EQ(parts[0].rect.width(), c.lowerLeftCorner.x);
    EXPECT_FLOAT_EQ(parts[0].rect.height(), c.lowerLeftCorner.y);
    EXPECT_EQ(parts[std::size_t(n - 1)].rect.max, c.rect.max);
    // Parts run row by row from the lower left. Nine parts give index 4, the centre. Six give
    // index 3, which is the right column of the middle row in "Narrow" and the left column of the
    // upper row in "Short".
    const Rect& mid = parts[std::size_t(n / 2)].rect;
    EXPECT_FLOAT_EQ(mid.width(), c.middle.x);
    EXPECT_FLOAT_EQ(mid.height(), c.middle.y);
    // The parts tile the rectangle and the texture rectangle exactly.
    float area = 0.0f;
    for (int i = 0; i < n; ++i)
        area += parts[std::size_t(i)].rect.width() * parts[std::size_t(i)].rect.height();
    // Together with the matching outer corners, an equal area rules out gaps and overlaps that
    // change the total.
    EXPECT_NEAR(area, c.rect.width() * c.rect.height(), 1e-2f);
    EXPECT_EQ(parts[0].uv.min, uv.min);
    EXPECT_EQ(parts[std::size_t(n - 1)].uv.max, uv.max);
}

INSTANTIATE_TEST_SUITE_P(
    Slices, NinePatchTest,
    ::testing::Values(
        // Border 10 left/right, 5 bottom, 15 top; drawn at 300 x 100.
        SliceCase{"Wide", {{0, 0}, {300, 100}}, {10, 5, 10, 15}, 1.0f, 9, {10, 5}, {280, 80}},
        SliceCase{
            "HalfScale", {{20, 10}, {320, 110}}, {10, 5, 10, 15}, 0.5f, 9, {5, 2.5f}, {290, 90}},
        // Narrower than its two borders: both shrink by the same share, the middle column
        // vanishes and the corners meet.
        SliceCase{"Narrow", {{0, 0}, {10, 100}}, {10, 5, 10, 15}, 1.0f, 6, {5, 5}, {5, 80}},
        SliceCase{"Short", {{0, 0}, {300, 10}}, {10, 5, 10, 15}, 1.0f, 6, {10, 2.5f}, {10, 7.5f}},
        SliceCase{"NoBorder", {{0, 0}, {40, 40}}, {0, 0, 0, 0}, 1.0f, 1, {40, 40}, {40, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NinePatch, BorderTexelsMapToTheCornersAndNothingIsCutFromNothing) {
    NinePatch::Parts parts;
    const int n = NinePatch::slice({{0, 0}, {300, 100}}, {{0, 0}, {1, 1}}, {100, 50},
                                   {10, 5, 10, 15}, 1.0f, parts);
    ASSERT_EQ(n, 9);
    // The lower-left corner shows the sprite's lower-left 10 x 5 pixels; the upper right its
    // upper-right 10 x 15.
    EXPECT_FLOAT_EQ(parts[0].uv.max.x, 0.1f);
    // Border pixels are divided by the sprite's size: 5 / 50 = 0.1 at the bottom, and 1 - 15 / 50
    // = 0.7 where the top border begins.
    EXPECT_FLOAT_EQ(parts[0].uv.max.y, 0.1f);
    EXPECT_FLOAT_EQ(parts[8].uv.min.x, 0.9f);
    EXPECT_FLOAT_EQ(parts[8].uv.min.y, 0.7f);
    EXPECT_EQ(NinePatch::slice({{0, 0}, {0, 0}}, {{0, 0}, {1, 1}}, {100, 50}, {10, 5, 10, 15}, 1.0f,
                               parts),
              0);
    // Texture coordinates are found by dividing by the sprite's size, so a size of zero has to be
    // turned away first.
    EXPECT_EQ(
        NinePatch::slice({{0, 0}, {10, 10}}, {{0, 0}, {1, 1}}, {0, 0}, {1, 1, 1, 1}, 1.0f, parts),
        0)
        << "a sprite without pixels";
}

// ------------------------------------------------------------------------ sprite borders

TEST(SpriteBorder, ComesFromTheSideFileAndABadOneIsLoggedAndDropped) {
    // Empties the shared log so that the check for silence below sees just what this load wrote.
    platform::Log::drain();
    platform::Resources res(std::string(TANK_TEST_FIXTURES) + "/ui");
    const auto bar = platform::Sprite::load(res, "Textures/bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->border(), glm::vec4(10, 4, 10, 4));
    EXPECT_TRUE(bar->hasBorder());
    EXPECT_TRUE(platform::Log::drain().empty());

    const auto wide = platform::Sprite::load(res, "Textures/wideborder");
    ASSERT_TRUE(wide) << "the picture still loads";
    // The border is dropped as a whole, not trimmed to fit, and the sprite is then drawn as one
    // without a border.
    EXPECT_FALSE(wide->hasBorder());
    EXPECT_TRUE(platform::Log::contains("wider than the 48 x 24 picture"));
}

// ------------------------------------------------------------------------ text effects

class TextEffectsTest : public ::testing::Test {
protected:
    // Builds a new canvas on each call, so a test should call it once and keep the reference.
    TextLabel& label() {
        platform::Entity& c = uitest::canvas(world);
        return uitest::element(world, c, "Label", {400, 100}).entity().addComponent<TextLabel>();
    }
    platform::World world;
    // Reused between calls; entries past the returned count may be left over from an earlier one.
    TextLabel::EffectPasses passes;
};

TEST_F(TextEffectsTest, NoneUntilAColourAndASizeAreGiven) {
    TextLabel& l = label();
    EXPECT_EQ(l.effectPasses(1.0f, passes), 0);
    l.setOutline({0, 0, 0, 0}, 3.0f);
    l.setShadow({0, 0, 0, 0}, {0, -4});
    EXPECT_EQ(l.effectPasses(1.0f, passes), 0) << "transparent colours";
    // The colour is visible now, but with no offset the text would hide the shadow completely, so
    // no pass is spent on it.
    l.setShadow({0, 0, 0, 0.5f}, {0, 0});
    EXPECT_EQ(l.effectPasses(1.0f, passes), 0) << "a shadow right under the text";
}

TEST_F(TextEffectsTest, OutlineIsARingAtItsWidthAndTheShadowGoesUnderIt) {
    TextLabel& l = label();
    l.setFontSize(40);
    l.setShadow({0, 0, 0, 0.5f}, {2, -4});
    ASSERT_EQ(l.effectPasses(0.5f, passes), 1);
    EXPECT_EQ(passes[0].offset, glm::vec2(2, -4));
    // The shadow's alpha of 0.5 times the 0.5 passed in.
    EXPECT_FLOAT_EQ(passes[0].color.w, 0.25f) << "times the text's own alpha";

    struct Case {
        float width;
        int ring;
    };
    // A wider ring needs more copies of the text to look closed: 8 at width 2 and 16 at width 5.
    // The shadow, a single pass without an outline, takes 8 once there is one, so the totals are
    // 16 and 24.
    for (const Case c : {Case{2.0f, 8}, Case{5.0f, 16}}) {
        l.setOutline({0.2f, 0.1f, 0, 1}, c.width);
        const int n = l.effectPasses(1.0f, passes);
        ASSERT_EQ(n, 8 + c.ring) << c.width;
        // The shadow first (a ring moved by its offset), then the outline ring about the text.
        glm::vec2 shadowCentre(0.0f), ringCentre(0.0f);
        // Copies spread evenly about a point average out to that point, so this recovers the
        // shadow's offset; the outline ring must average to zero in the same way.
        for (int i = 0; i < 8; ++i) shadowCentre += passes[std::size_t(i)].offset / 8.0f;
        for (int i = 8; i < n; ++i) {
            ringCentre += passes[std::size_t(i)].offset / float(c.ring);
            EXPECT_NEAR(glm::length(passes[std::size_t(i)].offset), c.width, 1e-4f);
            EXPECT_EQ(passes[std::size_t(i)].color, glm::vec4(0.2f, 0.1f, 0, 1));
        }
        EXPECT_NEAR(shadowCentre.x, 2.0f, 1e-4f);
        EXPECT_NEAR(shadowCentre.y, -4.0f, 1e-4f);
        EXPECT_NEAR(glm::length(ringCentre), 0.0f, 1e-4f);
    }
    l.setOutline({0, 0, 0, 1}, 100.0f);
    // The limit is a third of the font size, here 40 / 3.
    EXPECT_FLOAT_EQ(l.outlineWidth(), 40.0f / 3.0f) << "an outline never swallows the letters";
    // Comparisons with NaN are false, so a plain clamp could let it through and spoil the offsets.
    l.setOutline({0, 0, 0, 1}, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(l.outlineWidth(), 0.0f);

    // A smaller font size after the outline still limits it.
    l.setShadow({0, 0, 0, 0}, {0, 0});
    l.setOutline({0, 0, 0, 1}, 6.0f);
    // The limit falls to 6 / 3 = 2, below the width of 6. The width as set is kept and the limit
    // applied when it is read, which is why the larger font brings 6 back.
    l.setFontSize(6);
    EXPECT_FLOAT_EQ(l.outlineWidth(), 2.0f);
    ASSERT_EQ(l.effectPasses(1.0f, passes), 8) << "a thin ring again";
    EXPECT_NEAR(glm::length(passes[0].offset), 2.0f, 1e-4f);
    l.setFontSize(40);
    EXPECT_FLOAT_EQ(l.outlineWidth(), 6.0f) << "the width as set, once it fits";
}

TEST_F(TextEffectsTest, TemplatesSetTheEffects) {
    const nlohmann::json j = nlohmann::json::parse(R"({
        "name": "Title", "components": [ { "type": "RectTransform" },
          { "type": "TextLabel", "text": "胜利", "fontSize": 60, "outlineColor": [0, 0, 0, 1],
            "outlineWidth": 4, "shadowColor": [0, 0, 0, 0.4], "shadowOffset": [0, -6] } ] })");
    platform::Entity* proto = world.templates().build(j, "test");
    ASSERT_NE(proto, nullptr);
    platform::Entity& e = world.instantiate(*proto);
    const TextLabel* l = e.getComponent<TextLabel>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->outlineColor(), glm::vec4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(l->outlineWidth(), 4.0f);
    EXPECT_EQ(l->shadowOffset(), glm::vec2(0, -6));
    // Eight for the shadow and sixteen for the outline, whose width of 4 is well under the limit
    // of 60 / 3 = 20.
    EXPECT_EQ(l->effectPasses(1.0f, passes), 8 + 16);
}

// ------------------------------------------------------------------------ press bounce

class PressTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Entity& c = uitest::canvas(world);
        button = &uitest::button(world, c, "Btn", {300, 120}, clicks);
        button->setPressScale(0.9f);
        world.step(0.0f);
    }
    // Frames of real time at a stopped game clock: the bounce must run all the same.
    void run(float seconds) {
        // The small margin keeps rounding in the running sum from adding a frame, so run(1.0f /
        // 60.0f) makes exactly one step.
        for (float t = 0.0f; t < seconds - 1e-6f; t += 1.0f / 60.0f) world.step(1.0f / 60.0f);
    }
    platform::World world;
    platform::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PressTest, ShrinksWhileHeldAndSpringsBackPastOneOnTheRealClock) {
    // Stops game time. A bounce driven by scaled time would stay at 1 for the rest of the test.
    world.time().timeScale = 0.0f;
    auto& ui = world.service<platform::UiSystem>();
    EXPECT_FLOAT_EQ(button->drawScale(), 1.0f);
    ui.pointerDown(0, uitest::kCentre);
    EXPECT_FLOAT_EQ(button->drawScale(), 1.0f) << "starts at its size";
    // Long enough for the shrink to finish, so the scale has settled at the value set in SetUp.
    run(0.1f);
    EXPECT_NEAR(button->drawScale(), 0.9f, 1e-4f);
    EXPECT_EQ(button->state(), platform::Button::State::Pressed);

    ui.pointerUp(0, uitest::kCentre);
    float highest = 0.0f;
    // Samples the scale after each of 30 frames, half a second in all, because the overshoot is
    // gone by the time the bounce ends.
    for (int i = 0; i < 30; ++i) {
        run(1.0f / 60.0f);
        highest = std::max(highest, button->drawScale());
    }
    EXPECT_GT(highest, 1.0f) << "a little overshoot";
    EXPECT_LT(highest, 1.1f);
    EXPECT_FLOAT_EQ(button->drawScale(), 1.0f) << "and it lands";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->entity().transform().localScale(), glm::vec3(1.0f))
        << "drawn, not set on the transform";
}

TEST_F(PressTest, AReleaseMidPressStartsFromWhereItWasAndOffMeansNoBounce) {
    auto& ui = world.service<platform::UiSystem>();
    ui.pointerDown(0, uitest::kCentre);
    // Stops halfway through the shrink, where the scale lies strictly between 1 and 0.9.
    run(0.5f * platform::Button::kPressSeconds);
    const float mid = button->drawScale();
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.9f);
    ui.pointerUp(0, uitest::kCentre);
    // No step has run since the release, so the way back must begin at the current scale and not
    // at the full press scale.
    EXPECT_NEAR(button->drawScale(), mid, 1e-5f) << "no jump on release";

    button->setPressScale(1.0f);
    ui.pointerDown(0, uitest::kCentre);
    run(0.1f);
    EXPECT_FLOAT_EQ(button->drawScale(), 1.0f);
    button->setPressScale(0.1f);
    EXPECT_FLOAT_EQ(button->pressScale(), 0.5f) << "kept within reason";
}

// ------------------------------------------------------------------------ toggle

TEST(ToggleTest, AClickFlipsItAndShowsTheMatchingPicture) {
    platform::World world;
    platform::Entity& c = uitest::canvas(world);
    const nlohmann::json j = nlohmann::json::parse(R"({"name": "T", "components": [
        {"type": "RectTransform", "sizeDelta": [176, 96]}, {"type": "Image"}, {"type": "Button"},
        {"type": "Toggle", "isOn": true, "onGraphic": "On", "offGraphic": "Off"}],
        "children": [{"name": "On"}, {"name": "Off"}]})");
    platform::Entity* proto = world.templates().build(j, "test");
    ASSERT_NE(proto, nullptr);
    platform::Entity& t = world.instantiate(*proto, &c);
    auto* toggle = t.getComponent<platform::Toggle>();
    ASSERT_NE(toggle, nullptr);
    // The pictures already match isOn before the first step, so a new toggle does not show both
    // for a frame.
    EXPECT_TRUE(t.find("On")->activeSelf());
    EXPECT_FALSE(t.find("Off")->activeSelf());
    std::vector<bool> heard;
    toggle->onValueChanged().addListener([&](bool v) { heard.push_back(v); });
    world.step(0.0f);

    auto& ui = world.service<platform::UiSystem>();
    auto tap = [&] {
        ui.pointerDown(0, uitest::kCentre);
        ui.pointerUp(0, uitest::kCentre);
    };
    tap();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(t.find("On")->activeSelf());
    EXPECT_TRUE(t.find("Off")->activeSelf());
    EXPECT_EQ(heard, std::vector<bool>{false});
    // Changes the state and the picture but tells no listener, which is why the count of heard
    // values is still 1 at the end.
    toggle->setIsOnWithoutNotify(true);
    EXPECT_TRUE(t.find("On")->activeSelf());

    t.getComponent<platform::Button>()->setInteractable(false);
    // The toggle is on at this point, so a tap that got through would turn it off.
    tap();
    EXPECT_TRUE(toggle->isOn()) << "a disabled button's toggle stays";
    EXPECT_EQ(heard.size(), 1u);
}

TEST(ToggleTest, WithoutAButtonItStaysUnderAGroupThatIsNotInteractable) {
    platform::World world;
    platform::Entity& c = uitest::canvas(world);
    auto& group = c.addComponent<platform::AlphaGroup>();
    platform::Entity& t = uitest::element(world, c, "T", {176, 96}).entity();
    t.addComponent<platform::Image>();
    auto& toggle = t.addComponent<platform::Toggle>();
    world.step(0.0f);
    auto& ui = world.service<platform::UiSystem>();
    auto tap = [&] {
        ui.pointerDown(0, uitest::kCentre);
        ui.pointerUp(0, uitest::kCentre);
    };
    // The group sits on the canvas above the toggle. With no button to ask, the toggle itself has
    // to respect the groups over it.
    group.setInteractable(false);
    tap();
    EXPECT_FALSE(toggle.isOn()) << "under a faded or blocked panel";
    // The same tap works once the group allows it, which shows that the group, and not a missed
    // hit, stopped the first one.
    group.setInteractable(true);
    tap();
    EXPECT_TRUE(toggle.isOn());
}

} // namespace
