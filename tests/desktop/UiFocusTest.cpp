/*
 * Checks which UI button holds the keyboard focus as it starts, moves and steps. move() picks a
 * neighbour in a direction and stays put when there is none, while step() follows reading order
 * and wraps at both ends. Each call is given the world, so buttons that were switched off or
 * covered since the last call are taken into account.
 */
#include "platform/desktop/UiFocus.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

using platform::desktop::UiFocus;

// Three buttons in a row and one below the middle, on a 1080 x 1920 screen.
class UiFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Entity& canvas = uitest::canvas(world);
        left = &uitest::button(world, canvas, "Left", {200, 100}, clicks, {-300, 0});
        middle = &uitest::button(world, canvas, "Middle", {200, 100}, clicks, {0, 0});
        right = &uitest::button(world, canvas, "Right", {200, 100}, clicks, {300, 0});
        below = &uitest::button(world, canvas, "Below", {200, 100}, clicks, {0, -400});
        world.step(0.0f);
    }
    platform::World world;
    int clicks = 0;
    platform::Button *left = nullptr, *middle = nullptr, *right = nullptr, *below = nullptr;
    UiFocus focus;
};

TEST_F(UiFocusTest, StartsTopLeftAndMovesToTheNearestInLine) {
    EXPECT_EQ(focus.current(world), left);
    EXPECT_TRUE(focus.move(world, {1, 0}));
    EXPECT_EQ(focus.current(world), middle);
    // Up is positive y, so this goes down from Middle to Below.
    EXPECT_TRUE(focus.move(world, {0, -1}));
    EXPECT_EQ(focus.current(world), below);
    EXPECT_FALSE(focus.move(world, {0, -1})) << "nothing further down";
    EXPECT_EQ(focus.current(world), below);
    EXPECT_TRUE(focus.move(world, {0, 1}));
    // From Below, Middle is 400 units away, while Left and Right are 500 away at an angle (300
    // across, 400 up).
    EXPECT_EQ(focus.current(world), middle) << "straight up beats the diagonal";
    ASSERT_TRUE(focus.highlight());
    EXPECT_EQ(focus.highlight()->center(),
              middle->getComponent<platform::RectTransform>()->screenCenter());
}

TEST_F(UiFocusTest, ButtonsThatCannotBePressedAreSkipped) {
    left->setInteractable(false);
    EXPECT_EQ(focus.current(world), middle);
    // Covered by a panel on top: a tap would not reach it.
    platform::Entity& canvas = *world.findByName("Canvas");
    // 260 x 160 hides the whole 200 x 100 Middle but ends at x 130, short of Right, which begins
    // at 200.
    uitest::element(world, canvas, "Cover", {260, 160}, {0, 0})
        .entity()
        .addComponent<platform::Image>();
    world.step(0.0f);
    EXPECT_NE(focus.current(world), middle);
    middle->entity().setActive(false);
    // Forgets the focus, so the search starts again from the top left; with Left and Middle out,
    // Right comes before Below.
    focus.clear();
    EXPECT_EQ(focus.current(world), right);
}

TEST_F(UiFocusTest, StepsInReadingOrderWrapsRoundAndMarksTheButton) {
    // With no focus yet, the first step lands on the first button and does not go past it.
    EXPECT_TRUE(focus.step(world, 1));
    EXPECT_EQ(focus.current(world), left);
    EXPECT_TRUE(left->focused());
    EXPECT_EQ(left->state(), platform::Button::State::Highlighted);
    focus.step(world, 1);
    focus.step(world, 1);
    EXPECT_EQ(focus.current(world), right);
    EXPECT_FALSE(left->focused()) << "one button at a time";
    focus.step(world, 1);
    EXPECT_EQ(focus.current(world), below);
    focus.step(world, 1);
    EXPECT_EQ(focus.current(world), left) << "round to the first";
    focus.step(world, -1);
    EXPECT_EQ(focus.current(world), below);
    // Clearing must also take the mark off the button itself, not just forget which one it was.
    focus.clear();
    EXPECT_FALSE(below->focused());
    EXPECT_EQ(below->state(), platform::Button::State::Normal);
}

} // namespace
