/*
 * Checks a keyboard-driven walker in two ways: the height it takes from the ground ahead of it,
 * and the speed and direction it takes from the keys. Each world is built from scratch with a
 * character controller and the control on one entity, then stepped at a fixed 0.02 s so that
 * distances can be worked out from frame counts.
 */
#include "player/PlayerControl.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 0.02f;

struct GroundCase {
    const char* label;
    bool floor;   // a floor with its top at y = 0 under the walker and the probe
    float height; // of the walker's centre after settling
};

TEST(PlayerControlTest, TheGroundTwoUnitsAheadSetsTheWalkersHeight) {
    const GroundCase cases[] = {
        {"stands on the floor", true, 1.0f + 0.02f}, // half the capsule plus its skin
        {"no ground drops it to 0", false, 0.0f},
    };
    for (const GroundCase& c : cases) {
        platform::World world;
        if (c.floor) {
            platform::Entity& floor = world.createEntity("Floor");
            // The box is 1 unit tall and centred at -0.5, which puts its top at y = 0.
            floor.transform().setPosition({0, -0.5f, 0});
            floor.addComponent<platform::BoxCollider>().size = {40, 1, 40};
        }
        platform::Entity& walker = world.createEntity("Walker");
        // Starting at 5 shows that the height is set in both cases, up or down to the expected
        // value, while x and z stay untouched without input.
        walker.transform().setPosition({0, 5, 0});
        walker.addComponent<platform::CharacterController>();
        walker.addComponent<PlayerControl>();
        for (int i = 0; i < 5; ++i) world.step(kFrame);
        EXPECT_NEAR(walker.transform().position().y, c.height, 0.01f) << c.label;
        EXPECT_EQ(walker.transform().position().x, 0.0f) << c.label;
        EXPECT_EQ(walker.transform().position().z, 0.0f) << c.label;
    }
}

TEST(PlayerControlTest, TheAxesWalkAlongTheEntityAndShiftSpeedsUpOneFrame) {
    platform::World world;
    platform::Entity& walker = world.createEntity("Walker");
    walker.transform().setEulerAngles({0, 90, 0}); // forward is +x
    walker.addComponent<platform::CharacterController>();
    auto& control = walker.addComponent<PlayerControl>();
    platform::Input& input = world.service<platform::Input>();
    world.step(kFrame);
    EXPECT_EQ(control.walk, 10.0f);

    input.setKey(platform::Key::W, true);
    // 50 frames of 0.02 s make 1 s; the lower bound of 5 units leaves room for a gradual start.
    for (int i = 0; i < 50; ++i) world.step(kFrame);
    const glm::vec3 p = walker.transform().position();
    EXPECT_GT(p.x, 5.0f) << "about 1 s at up to 10 units a second";
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);

    input.setKey(platform::Key::LeftShift, true);
    world.step(kFrame);
    EXPECT_EQ(control.speed, 15.0f);
    // Shift is still held during this step, yet the speed falls back from 15 to 10.
    world.step(kFrame);
    EXPECT_EQ(control.speed, 10.0f) << "only on the frame the key goes down";
}

} // namespace
