#include "platform/input/Input.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestKit.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

class InputTest : public ::testing::Test {
protected:
    World world;
    Input& input = world.service<Input>();
};

TEST_F(InputTest, KeysGoDownAreHeldAndGoUpFrameByFrame) {
    struct Frame {
        bool down, held, up;
    };
    input.setKey(Key::LeftShift, true);
    input.setKey(Key::LeftShift, false); // pressed and released between two frames
    input.setKey(Key::R, true);
    // One row a frame: the press shows first, the release that came with it is held back to the
    // second frame, and the third is quiet. R stays held through all three.
    const Frame shift[] = {{true, true, false}, {false, false, true}, {false, false, false}};
    for (const Frame& f : shift) {
        world.step(0.02f);
        EXPECT_EQ(input.getKeyDown("left shift"), f.down);
        EXPECT_EQ(input.getKey(Key::LeftShift), f.held);
        EXPECT_EQ(input.getKeyUp(Key::LeftShift), f.up);
        EXPECT_TRUE(input.getKey("R"));
    }
    EXPECT_TRUE(input.anyKey());
    // An unknown name reads as a key that isn't held, not as an error.
    EXPECT_FALSE(input.getKey("no such key"));
}

TEST_F(InputTest, AxesFollowArrowsAndWasd) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    } cases[] = {
        {{Key::D}, 1, 0},
        {{Key::Left}, -1, 0},
        {{Key::W, Key::Right}, 1, 1},
        {{Key::S, Key::Down}, 0, -1},
        {{Key::A, Key::D}, 0, 0},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        // Lets go of the previous row's keys and gives them a frame of their own to come up, so
        // the rows don't affect each other.
        for (int k = 1; k < int(Key::Count); ++k) input.setKey(Key(k), false);
        world.step(0.02f);
        for (Key k : c.held) input.setKey(k, true);
        world.step(0.02f);
        // Keys for one direction don't add up, S with Down gives -1 and not -2, while opposite
        // keys such as A and D cancel to 0.
        EXPECT_EQ(input.getAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input.getAxisRaw("Vertical"), c.vertical);
    }
}

TEST_F(InputTest, SmoothedAxisMovesAtThreeUnitsASecondAndSnapsThroughZero) {
    input.setKey(Key::D, true);
    world.step(0.1f);
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.3f, 1e-5f);
    // Six steps at 0.3 would reach 1.8; the axis stops at exactly 1, hence the exact comparison.
    for (int i = 0; i < 5; ++i) world.step(0.1f);
    EXPECT_EQ(input.getAxis("Horizontal"), 1.0f);
    input.setKey(Key::D, false);
    // The direction flips within one frame. Sliding down from 1 would give 0.7; the axis drops to
    // 0 first and then moves by 0.3 to -0.3.
    input.setKey(Key::A, true);
    world.step(0.1f);
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.3f, 1e-5f);
    world.time().timeScale = 0.0f; // real time drives it
    world.step(0.1f);
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.6f, 1e-5f);
}

TEST_F(InputTest, TouchesPassThroughTheirPhasesInAStableOrder) {
    input.touchDown(4, {10, 10});
    input.touchDown(1, {500, 500});
    world.step(0.02f);
    ASSERT_EQ(input.touchCount(), 2);
    // Finger 4 went down first and stays first, so the order follows arrival and not the finger
    // id.
    EXPECT_EQ(input.touch(0).fingerId, 4);
    EXPECT_EQ(input.touch(1).fingerId, 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);

    input.touchMove(4, {30, 10});
    // A frame shows one phase a finger, so the move is reported first and the lift, with its own
    // position, one frame later.
    input.touchUp(4, {40, 10}); // waits for the next frame
    world.step(0.02f);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(20, 0));
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Stationary);
    world.step(0.02f);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(0).position, glm::vec2(40, 10));
    // An ended touch is reported for one frame and then removed, which moves finger 1 from index 1
    // to index 0.
    world.step(0.02f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 1);
    input.touchCancel(1);
    world.step(0.02f);
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Cancelled);
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
    const glm::vec2 at{200, 200};
    int taps[4];
    for (int i = 0; i < 3; ++i) {
        // The press drifts by up to 2 pixels between taps and still counts as the same place.
        input.touchDown(0, at + glm::vec2(float(i), 0));
        input.touchUp(0, at);
        world.step(0.05f);
        taps[i] = input.touch(0).tapCount;
        // Each tap needs two steps, one for the press and one for the lift that was held back; the
        // count is read on the first.
        world.step(0.05f);
    }
    // Half a second without a touch ends the series, so the next tap starts again at 1.
    for (int i = 0; i < 10; ++i) world.step(0.05f);
    input.touchDown(0, at);
    world.step(0.05f);
    taps[3] = input.touch(0).tapCount;
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[1], 2);
    EXPECT_EQ(taps[2], 3);
    EXPECT_EQ(taps[3], 1) << "too late for another tap";
}

// -------------------------------------------------------------------------------- joystick

TEST(JoystickShape, DeadZoneZeroesSmallValuesAndLengthsAreCappedAtOne) {
    using A = Joystick::AxisOptions;
    // The unused axis is dropped before the dead zone and the cap apply. With Vertical, {0.5, 0.1}
    // leaves 0.1, which is under 0.2 and gives 0; {0.5, -3} gives exactly -1, where capping first
    // would give about -0.99. Values past the dead zone aren't rescaled: 0.5 stays 0.5.
    struct Case {
        glm::vec2 raw;
        float dead;
        A axes;
        glm::vec2 expected;
    } cases[] = {
        {{0.1f, 0.1f}, 0.2f, A::Both, {0, 0}},          {{0.5f, 0}, 0.2f, A::Both, {0.5f, 0}},
        {{3, 4}, 0.0f, A::Both, {0.6f, 0.8f}},          {{-2, 0}, 0.2f, A::Both, {-1, 0}},
        {{0.5f, 0.9f}, 0.0f, A::Horizontal, {0.5f, 0}}, {{0.5f, 0.1f}, 0.2f, A::Vertical, {0, 0}},
        {{0.5f, -3}, 0.2f, A::Vertical, {0, -1}},
    };
    for (const Case& c : cases) {
        const glm::vec2 v = Joystick::shape(c.raw, c.dead, c.axes);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }
}

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A bar 200 wide gives a radius of 100, so in these tests a finger 50 pixels from the
        // centre reads as 0.5.
        RectTransform& bg = uitest::element(world, root, "MoveBar", {200, 200}, {-300, -600});
        bg.entity().setTag("MoveBar");
        bg.entity().addComponent<Image>();
        handle = &uitest::element(world, bg.entity(), "Handle", {80, 80});
        handle->entity().addComponent<Image>();
        stick = &bg.entity().addComponent<Joystick>();
        stick->setHandle(handle);
        stick->deadZone = 0.2f;
        centre = bg.screenCenter();
    }
    World world;
    Entity& root = uitest::canvas(world);
    Input& input = world.service<Input>();
    Joystick* stick = nullptr;
    RectTransform* handle = nullptr;
    glm::vec2 centre{0.0f};
};

TEST_F(JoystickTest, DraggingFromInsideGivesNormalisedValuesAndReleaseSnapsBack) {
    EXPECT_EQ(Joystick::find(world), stick);
    input.touchDown(0, centre + glm::vec2(50, 0));
    world.step(0.02f);
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
    EXPECT_EQ(stick->vertical(), 0.0f);
    EXPECT_EQ(handle->anchoredPosition(), glm::vec2(50, 0));

    input.touchMove(0, centre + glm::vec2(0, -300)); // far outside: full tilt
    world.step(0.02f);
    EXPECT_NEAR(stick->vertical(), -1.0f, 1e-5f);
    // The handle is capped together with the value: 300 pixels of travel leave it 100 from the
    // centre.
    EXPECT_EQ(handle->anchoredPosition(), glm::vec2(0, -100));

    // 10 of 100 pixels on each axis makes a length of about 0.14, below the dead zone of 0.2.
    input.touchMove(0, centre + glm::vec2(10, 10)); // inside the dead zone
    world.step(0.02f);
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));

    // A length of 100 is full tilt, so the return to zero after the lift is plain to see.
    input.touchMove(0, centre + glm::vec2(60, 80));
    world.step(0.02f);
    input.touchUp(0, centre + glm::vec2(60, 80));
    world.step(0.02f);
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));
    EXPECT_EQ(handle->anchoredPosition(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, AKeptJoystickIsAnsweredOnlyWhileItStillQualifies) {
    struct Case {
        const char* name;
        std::function<void(World&, Entity&)> retire;
    };
    const Case cases[] = {
        {"deactivated", [](World&, Entity& e) { e.setActive(false); }},
        {"untagged", [](World&, Entity& e) { e.setTag("Untagged"); }},
        {"destroyed", [](World& w, Entity& e) { w.destroy(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Entity& canvas = uitest::canvas(w);
        auto make = [&](const char* name) {
            RectTransform& bg = uitest::element(w, canvas, name, {100, 100});
            bg.entity().setTag(Joystick::kTag);
            return &bg.entity().addComponent<Joystick>();
        };
        Joystick* first = make("First");
        Joystick* spare = make("Spare");
        w.step(0.02f);
        Ref<Joystick> kept;
        EXPECT_EQ(Joystick::find(w, kept), first);
        EXPECT_EQ(kept.get(), first);
        c.retire(w, first->entity());
        EXPECT_EQ(Joystick::find(w, kept), spare);
        w.step(0.02f);
        EXPECT_EQ(Joystick::find(w, kept), spare);
        spare->entity().setActive(false);
        EXPECT_EQ(Joystick::find(w, kept), nullptr);
    }
}

TEST_F(JoystickTest, APressOutsideDoesNotGrabIt) {
    // 150 pixels is beyond the bar's half width of 100. Moving inside later doesn't help, since a
    // finger has to start on the stick to take it.
    input.touchDown(0, centre + glm::vec2(150, 0));
    world.step(0.02f);
    input.touchMove(0, centre + glm::vec2(50, 0));
    world.step(0.02f);
    EXPECT_FALSE(stick->isDragging());
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, ExternalValueHoldsUntilAFingerTakesOver) {
    // The length of {1, 1} is cut to 1, which gives 0.70711 on each axis, and the value can be
    // read without a step.
    stick->setExternalValue({1, 1});
    EXPECT_NEAR(stick->horizontal(), 0.70711f, 1e-4f);
    EXPECT_NEAR(stick->vertical(), 0.70711f, 1e-4f);
    input.touchDown(0, centre + glm::vec2(-50, 0));
    world.step(0.02f);
    EXPECT_NEAR(stick->horizontal(), -0.5f, 1e-5f);
    input.touchUp(0, centre);
    world.step(0.02f);
    // The finger hid the outside value but didn't erase it: it is back after the lift and lasts
    // until it is cleared.
    EXPECT_NEAR(stick->horizontal(), 0.70711f, 1e-4f);
    stick->clearExternalValue();
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));
}

} // namespace

namespace {

// A service first used from inside a click handler, while the world is stepping services.
struct LateService : platform::System {
    explicit LateService(platform::World&) {}
};

TEST(InputToUi, AClickHandlerMayStartANewService) {
    World world;
    Entity& root = uitest::canvas(world);
    int clicks = 0;
    Button& b = uitest::button(world, root, "btn", {100, 100}, clicks);
    b.onClick().addListener([&] {
        // Asking repeatedly covers both the first use, in the middle of a step, and the uses after
        // it.
        for (int i = 0; i < 3; ++i) world.service<LateService>();
    });
    Input& input = world.service<Input>();
    input.touchDown(0, uitest::kCentre);
    input.touchUp(0, uitest::kCentre);
    world.step(0.02f);
    // The lift comes one frame after the press, so the click needs this second step.
    world.step(0.02f);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(world.findService<LateService>(), nullptr);
}

} // namespace
