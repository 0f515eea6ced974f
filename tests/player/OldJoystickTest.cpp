/*
 * Steps a small world frame by frame while scripted finger events reach a touch-pad stick, and
 * checks the position, the owning finger and the tap count that it reports. The fixture gives the
 * stick a square zone and a dead zone before the first step. The stick's answer to an event is
 * read after a world step, so a check on new input needs a step before it.
 */
#include "player/OldJoystick.h"
#include "battle/GameStaticsFixture.h"
#include "battle/OldUIManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 0.02f;

// A touch-pad stick over the 200 x 200 pixels at the lower left corner of the screen.
class OldJoystickTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        OldUIManager::gameState = OldUIManager::GameState::run;
        pad = &world.createEntity("Pad").addComponent<OldJoystick>();
        pad->touchPad = true;
        pad->touchZone = {0, 0, 200, 200};
        pad->deadZone = {0.2f, 0.2f};
        pad->normalize = true;
        world.step(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }

    platform::World world;
    platform::Input& input = world.service<platform::Input>();
    OldJoystick* pad = nullptr;
};

// Half of the 200 pixel zone is 100 pixels, the unit of the offsets. With a dead zone of 0.2 and
// normalizing on, 0.6 becomes (0.6 - 0.2) / (1 - 0.2) = 0.5, and -0.8 becomes -0.75.
TEST_F(OldJoystickTest, TheOffsetFromWhereTheFingerWentDownPassesTheDeadZone) {
    struct Case {
        glm::vec2 offset; // in half zone sizes
        bool normalize;
        glm::vec2 value;
    } cases[] = {
        {{0.6f, -0.1f}, true, {0.5f, 0}},
        {{-0.2f, 0.19f}, true, {0, 0}},     // the edge of the dead zone counts from 0
        {{1.5f, -0.8f}, true, {1, -0.75f}}, // clamped to 1 first
        {{0.6f, -0.1f}, false, {0.6f, 0}},
    };
    const glm::vec2 down(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x);
        pad->normalize = c.normalize;
        input.touchDown(0, down);
        world.step(kFrame);
        EXPECT_EQ(pad->lastFingerId, 0);
        EXPECT_EQ(pad->position, glm::vec2(0.0f));
        input.touchMove(0, down + c.offset * 100.0f);
        world.step(kFrame);
        EXPECT_NEAR(pad->position.x, c.value.x, 1e-5f);
        EXPECT_NEAR(pad->position.y, c.value.y, 1e-5f);
        // Lifting the finger returns the stick to zero, so the next case starts from a fresh
        // touch-down point.
        input.touchUp(0, down + c.offset * 100.0f);
        world.step(kFrame);
        EXPECT_FALSE(pad->IsFingerDown());
        EXPECT_EQ(pad->position, glm::vec2(0.0f));
    }
}

TEST_F(OldJoystickTest, ASecondTouchInsideTheTapWindowCountsAsASecondTap) {
    input.touchDown(0, {300, 300}); // outside the zone
    frames(1);
    EXPECT_FALSE(pad->IsFingerDown());
    EXPECT_EQ(pad->tapCount, 0);
    input.touchUp(0, {300, 300});
    input.touchDown(1, {50, 50});
    frames(2);
    EXPECT_EQ(pad->lastFingerId, 1);
    EXPECT_EQ(pad->tapCount, 1);
    input.touchUp(1, {50, 50});
    frames(5);
    input.touchDown(2, {60, 60}); // 0.12 s after the first tap
    frames(1);
    EXPECT_EQ(pad->tapCount, 2);
    input.touchUp(2, {60, 60});
    frames(20); // the window has closed
    EXPECT_EQ(pad->tapCount, 0);
}

TEST_F(OldJoystickTest, TwoFingersInTheZoneDoNotTradeTheStickEveryFrame) {
    input.touchDown(0, {50, 50});
    frames(1);
    // This finger lands one frame after the first, inside the tap window, so it counts as a tap as
    // well as taking the stick.
    input.touchDown(1, {150, 150});
    frames(1);
    EXPECT_EQ(pad->lastFingerId, 1) << "the new finger takes over";
    EXPECT_EQ(pad->tapCount, 2);
    frames(5);
    EXPECT_EQ(pad->lastFingerId, 1);
    EXPECT_EQ(pad->tapCount, 2);
    input.touchUp(1, {150, 150});
    // The release frame leaves the stick free although finger 0 is still down; finger 0 gets it
    // one frame later.
    frames(1);
    EXPECT_FALSE(pad->IsFingerDown());
    frames(1);
    EXPECT_EQ(pad->lastFingerId, 0) << "a finger still down takes the free stick";
}

} // namespace
