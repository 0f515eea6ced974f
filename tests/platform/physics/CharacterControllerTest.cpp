/*
 * Moves a capsule character once per case through a small scene and checks the returned collision
 * flags, the grounded state and the final position. Each case builds its own world, so no move
 * starts from where another ended.
 */
#include "platform/physics/CharacterController.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct MoveCase {
    const char* label;
    glm::vec3 motion;
    glm::vec3 expected;
    std::uint32_t flags;
};

// A floor with its top at y = 0, a wall whose face is at x = 1.5, and a trigger in the way.
TEST(CharacterControllerTest, MovesSlideAlongSolidCollidersAndPassThroughTriggers) {
    const float skin = 0.02f;
    const float standing = 1.0f + 0.05f; // capsule centre: half height above the floor, plus a gap
    // Sideways, the wall face at 1.5 less the capsule radius 0.5 and the skin 0.02 stops the
    // centre at x = 0.98, while z still gets its full 3. Downwards, the centre starts at 1.05 and
    // stops at 1.02, so only 0.03 of the 2 units is used.
    const std::vector<MoveCase> cases = {
        {"free move", {0, 0, 3}, {0, standing, 3}, CollisionNone},
        {"into the wall slides along it", {3, 0, 3}, {1.0f - skin, standing, 3}, CollisionSides},
        {"down lands on the floor", {0, -2, 0}, {0, 1.0f + skin, 0}, CollisionBelow},
        {"down and forward", {0, -2, 2}, {0, 1.0f + skin, 2}, CollisionBelow},
    };
    for (const MoveCase& c : cases) {
        World world;
        Entity& floor = world.createEntity("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {20, 1, 20};
        Entity& wall = world.createEntity("Wall");
        wall.transform().setPosition({2, 0, 0});
        wall.addComponent<BoxCollider>().size = {1, 10, 20};
        Entity& zone = world.createEntity("Zone");
        // Lies across the path to z = 3, so a trigger treated as solid would cut the free move
        // short.
        zone.transform().setPosition({0, 1, 1.5f});
        zone.addComponent<BoxCollider>().isTrigger = true;

        Entity& e = world.createEntity("Walker");
        e.transform().setPosition({0, standing, 0});
        auto& cc = e.addComponent<CharacterController>();
        cc.skinWidth = skin;
        world.step(0.02f);
        EXPECT_EQ(cc.move(c.motion), c.flags) << c.label;
        EXPECT_EQ(cc.isGrounded(), (c.flags & CollisionBelow) != 0) << c.label;
        const glm::vec3 p = e.transform().position();
        // The tolerance is half the skin width, so a controller that ignored the skin would fail.
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.label;
        EXPECT_NEAR(p.y, c.expected.y, 0.01f) << c.label;
        EXPECT_NEAR(p.z, c.expected.z, 0.01f) << c.label;
    }
}

} // namespace
