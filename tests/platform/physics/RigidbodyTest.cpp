/*
 * Steps small worlds by a fixed time and checks how rigid bodies respond to accelerations, frozen
 * axes, solid walls and an invalid mass. Values set on a body take effect in the following world
 * step, so each test configures first, steps, and then reads velocity and position. Expected
 * values follow from simple arithmetic with the step of 0.02 s.
 */
#include "platform/physics/Rigidbody.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTestComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace platform;
using physicstest::TriggerLog;

namespace {

constexpr float kStep = 0.02f;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The last two fields are the velocities expected after the first and second step. The starting
// height of 3 is not part of the case.
struct AccelerationCase {
    const char* label;
    bool withCollider;
    bool useGravity;
    bool kinematic;
    bool freezeY;
    glm::vec3 start;
    std::vector<glm::vec3> accelerations; // added before the first step
    glm::vec3 afterFirst;
    glm::vec3 afterSecond;
};

TEST(RigidbodyTest, AOneStepAccelerationChangesVelocityByAccelerationTimesStep) {
    // Speed gained from gravity in one step, about -0.196.
    const float g = -9.81f * kStep;
    // In "plain", 50 * 0.02 adds 1 to the starting x speed of 1, and -25 * 0.02 gives z = -0.5.
    // The second step changes nothing, because an acceleration counts for one step only. Gravity
    // does act again, hence 2 * g in that case.
    const std::vector<AccelerationCase> cases = {
        {"plain",
         true,
         false,
         false,
         false,
         {1, 0, 0},
         {{50, 0, -25}},
         {2, 0, -0.5f},
         {2, 0, -0.5f}},
        {"calls add up",
         true,
         false,
         false,
         false,
         {},
         {{10, 0, 0}, {40, 0, 0}},
         {1, 0, 0},
         {1, 0, 0}},
        {"no collider", false, false, false, false, {}, {{0, 0, 100}}, {0, 0, 2}, {0, 0, 2}},
        {"with gravity",
         true,
         true,
         false,
         false,
         {},
         {{0, 50, 0}},
         {0, 1 + g, 0},
         {0, 1 + 2 * g, 0}},
        {"frozen height", true, true, false, true, {}, {{5, 50, 0}}, {0.1f, 0, 0}, {0.1f, 0, 0}},
        {"kinematic", true, true, true, false, {}, {{50, 50, 50}}, {}, {}},
    };
    for (const AccelerationCase& c : cases) {
        World world;
        Entity& e = world.createEntity(c.label);
        e.transform().setPosition({0, 3, 0});
        if (c.withCollider) e.addComponent<SphereCollider>();
        auto& rb = e.addComponent<Rigidbody>();
        rb.useGravity = c.useGravity;
        rb.isKinematic = c.kinematic;
        rb.constraints.freezePositionY = c.freezeY;
        rb.setVelocity(c.start);
        for (const glm::vec3& a : c.accelerations) rb.addAcceleration(a);
        world.step(kStep);
        expectNear(rb.velocity(), c.afterFirst, c.label);
        // The position advances with the velocity already updated in this step: "plain" moves 2 *
        // 0.02 = 0.04 along x, not 0.02.
        expectNear(e.transform().position(), glm::vec3(0, 3, 0) + c.afterFirst * kStep, c.label);
        world.step(kStep);
        expectNear(rb.velocity(), c.afterSecond, c.label);
    }
}

TEST(RigidbodyTest, FrozenRotationKeepsABodyUprightWhileItTurnsAboutTheVertical) {
    World world;
    Entity& tank = world.createEntity("Tank");
    tank.addComponent<BoxCollider>().size = {4, 2, 5};
    auto& rb = tank.addComponent<Rigidbody>();
    rb.constraints.freezeRotationX = rb.constraints.freezeRotationZ = true;
    rb.constraints.freezePositionY = true;
    // Spin is given about all three axes, though x and z are frozen; only the 2 rad/s about y may
    // survive.
    rb.setAngularVelocity({3, 2, -3});
    for (int i = 0; i < 10; ++i) world.step(kStep);
    expectNear(tank.transform().up(), {0, 1, 0}, "up stays up");
    EXPECT_NEAR(tank.transform().position().y, 0.0f, 1e-6f);
    const glm::vec3 f = tank.transform().forward();
    // The heading is measured from +z towards +x. Ten steps of 0.02 s at 2 rad/s turn it by 0.4
    // rad.
    EXPECT_NEAR(std::atan2(f.x, f.z), 0.4f, 1e-3f) << "2 rad/s for 0.2 s";
    expectNear(rb.angularVelocity(), {0, 2, 0}, "frozen axes lose their spin");
}

TEST(RigidbodyTest, ADynamicBodyIsStoppedBySolidCollidersWithoutTriggerCalls) {
    World world;
    Entity& wall = world.createEntity("Wall");
    wall.transform().setPosition({5, 0, 0});
    wall.addComponent<BoxCollider>().size = {1, 10, 10};
    auto& wallLog = wall.addComponent<TriggerLog>();
    Entity& ball = world.createEntity("Ball");
    ball.addComponent<SphereCollider>();
    auto& ballLog = ball.addComponent<TriggerLog>();
    auto& rb = ball.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity({10, 0, 0});
    // One second at speed 10 would carry the ball 10 units, well past the wall. The wall face is
    // at 5 - 0.5 = 4.5 and the ball's radius is 0.5, so its centre should rest near x = 4; the
    // bounds leave room for a little overlap or rebound.
    for (int i = 0; i < 50; ++i) world.step(kStep);
    EXPECT_LT(ball.transform().position().x, 4.05f) << "the ball rests against the wall face";
    EXPECT_GT(ball.transform().position().x, 3.5f);
    EXPECT_LT(rb.velocity().x, 0.5f);
    // Both sides carry a log, so a trigger call to either one would show.
    EXPECT_TRUE(wallLog.lines.empty());
    EXPECT_TRUE(ballLog.lines.empty());
}

TEST(RigidbodyTest, ABadMassIsReportedOnceAndTreatedAsOne) {
    World world;
    Entity& e = world.createEntity("Crate");
    e.addComponent<BoxCollider>();
    auto& rb = e.addComponent<Rigidbody>();
    rb.mass = 0.0f;
    rb.useGravity = false;
    // Emptied before the body is first used, so the count below covers the acceleration call and
    // the three steps together.
    Log::drain();
    rb.addAcceleration({0, 0, 50});
    for (int i = 0; i < 3; ++i) world.step(kStep);
    const auto lines = Log::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Crate': mass 0 must be positive"), std::string::npos) << lines[0];
    // With the mass taken as 1 the body gains 50 * 0.02 = 1 in the first step and keeps it through
    // the other two.
    expectNear(rb.velocity(), {0, 0, 1}, "still a dynamic body");
}

} // namespace
