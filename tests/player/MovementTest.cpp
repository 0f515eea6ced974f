/*
 * Drives the tank through its controller, motor, rigidbody and follow camera, and checks the
 * signed angle helper on its own. Input enters either by calling Drive directly or by setting the
 * joystick's value and stepping the world. Spawning comes before any input, because the camera
 * offset and heading are taken at that point. Game state, attributes and prop settings are static,
 * so the tests set them before the step that reads them.
 */
#include "battle/GameStaticsFixture.h"
#include "battle/MoneyPropConfig.h"
#include "battle/OldUIManager.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "player/AngleAroundAxis.h"
#include "player/TankMoveController.h"
#include "player/TankMovementMotor.h"
#include "progress/UserData.h"

#include <gtest/gtest.h>

#include <string>

using platform::Entity;
using GameState = OldUIManager::GameState;

namespace {

constexpr float kStep = 0.02f; // the engine's physics step; one frame = one step here

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The shipped tank template in a battle scene with the game's camera pose and the joystick.
class TankMovementTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        // The root must be set before spawn() asks the template library for the tank.
        world.resources().setRoot(TANK_RESOURCE_DIR);
        OldUIManager::gameState = GameState::run;
        Entity& bar = world.createEntity("MoveBar");
        bar.setTag("MoveBar");
        stick = &bar.addComponent<platform::Joystick>();
    }

    // The camera must stand before the tank is made: the tank takes its offset then.
    Entity& spawn(float cameraYaw = 0.0f, const glm::vec3& at = {0, 0.5f, 0}) {
        Entity& cam = world.createEntity("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition(kCameraStart);
        cam.transform().setEulerAngles({55, cameraYaw, 0});
        cam.addComponent<platform::Camera>();
        camera = &cam;
        const Entity* proto = world.templates().get("Prefabs/Tanks/Tank0");
        // EXPECT and not ASSERT, because a fatal assertion returns void and cannot be used in a
        // function that returns a reference.
        EXPECT_NE(proto, nullptr);
        Entity& t = world.instantiate(*proto, at, glm::quat(1, 0, 0, 0));
        tank = &t;
        controller = t.getComponent<TankMoveController>();
        motor = t.getComponent<TankMovementMotor>();
        body = t.getComponent<platform::Rigidbody>();
        EXPECT_TRUE(controller && motor && body && motor->armors);
        world.step(kStep); // start: the joystick and the camera's heading are taken
        return t;
    }
    // A fresh tank and camera, the old ones gone first.
    Entity& respawn(float cameraYaw = 0.0f) {
        // The old camera carries the same MainCamera tag as the new one, so the step after
        // destroying both must run before spawn() makes the next pair.
        if (tank) world.destroy(*tank);
        if (camera) world.destroy(*camera);
        world.step(kStep);
        return spawn(cameraYaw);
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.step(kStep);
    }
    // The camera's distance from a tank at the default spawn point: (0, 84.5, -58).
    glm::vec3 offset() const { return kCameraStart - glm::vec3(0, 0.5f, 0); }

    static constexpr glm::vec3 kCameraStart{0, 85, -58};
    platform::World world;
    platform::Joystick* stick = nullptr;
    Entity* camera = nullptr;
    Entity* tank = nullptr;
    TankMoveController* controller = nullptr;
    TankMovementMotor* motor = nullptr;
    platform::Rigidbody* body = nullptr;
};

TEST_F(TankMovementTest, AFullDiagonalStickIsCappedForDrivingButLeadsTheCameraRaw) {
    spawn();
    OldUIManager::gameState = GameState::Pause; // the tank stays put; the camera still follows
    // Repeated calls let the smoothed camera settle within the tolerance. The world is not
    // stepped, so Drive alone is moving it.
    for (int i = 0; i < 30; ++i) controller->Drive({1, 1});
    // (1, 1) has length 1.41421, so each part is divided by that to give 0.70711. The camera lead
    // skips this cap and reaches 2 on each axis, a length of 2.828 and so more than cameraPreview.
    expectNear(motor->movementDirection, {0.70711f, 0, 0.70711f}, 1e-4f, "capped to length 1");
    expectNear(motor->facingDirection, {1, 0, 1}, 1e-6f, "raw");
    const glm::vec3 lead = camera->transform().position() - tank->transform().position() -
                           controller->initOffsetToPlayer;
    expectNear(lead, {2, 0, 2}, 1e-3f, "raw vector x cameraPreview");
    EXPECT_NEAR(glm::length(lead), 1.41421f * controller->cameraPreview, 1e-3f);
}

// At yaw 90 the camera looks along +x, so stick up drives +x and stick right drives -z. The
// half-tilted stick at -45 gives 0.5 x 0.70711 = 0.35355 on each axis: a stick shorter than 1
// keeps its length and is not stretched to full.
TEST_F(TankMovementTest, TheStickIsReadRelativeToTheCameraHeadingAtStart) {
    struct Case {
        float yaw;
        glm::vec2 stick;
        glm::vec3 direction;
    } cases[] = {
        {0, {1, 0}, {1, 0, 0}},
        {0, {0, -1}, {0, 0, -1}},
        {90, {0, 1}, {1, 0, 0}},
        {90, {1, 0}, {0, 0, -1}},
        {-45, {0, 0.5f}, {-0.35355f, 0, 0.35355f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        // The heading is taken once at start, so each yaw needs a new tank and camera.
        respawn(c.yaw);
        camera->transform().setEulerAngles({55, c.yaw + 90, 0}); // a later turn changes nothing
        controller->Drive(c.stick);
        expectNear(motor->movementDirection, c.direction, 1e-4f, "world direction");
    }
}

// Snappiness 50 x 0.02 s = 1, so while the game runs a single step removes the whole velocity.
// When paused, the velocity is left at 10, yet the spin is cleared in both states.
TEST_F(TankMovementTest, AStickAtRestBrakesAndKeepsTheHullHeadingWithoutSpin) {
    struct Case {
        GameState state;
        glm::vec3 velocityAfter;
    } cases[] = {
        {GameState::run, {0, 0, 0}},    // one step of snappiness 50 closes the gap
        {GameState::Pause, {10, 0, 0}}, // left to the physics
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        respawn();
        Entity& hull = *motor->armors;
        hull.transform().setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
        const glm::quat heading = hull.transform().rotation();
        OldUIManager::gameState = c.state;
        body->setVelocity({10, 0, 0});
        body->setAngularVelocity({0, 2, 0});
        world.step(kStep);
        expectNear(body->velocity(), c.velocityAfter, 1e-4f, "velocity");
        expectNear(body->angularVelocity(), {0, 0, 0}, 1e-6f, "spin");
        // A quaternion and its negative describe the same rotation, hence the absolute value.
        EXPECT_NEAR(glm::abs(glm::dot(hull.transform().rotation(), heading)), 1.0f, 1e-6f);
    }
}

// The speed is (20 + moveSpeed), times 1.5 while speedProp is above zero: (20 + 5) x 1.5 = 37.5.
// The size of speedProp does not matter, so 0.01, less than one step, still gives the full 30.
// Without the prop's configuration the ratio falls back to 1 and a log line is written.
TEST_F(TankMovementTest, TargetSpeedIsTheAttributeSpeedTimesTheSpeedPropRatioWhileItRuns) {
    ASSERT_TRUE(MoneyPropConfig::Instance().LoadFromText(
        R"(<?xml version="1.0"?><MoneyProps><Prop ItemId="3" PropId="12" Name="Speed" Desc="faster" Num="1" Ratio="1.5"
                       Cost="100" Unit="pcs"/></MoneyProps>)",
        "test"));
    struct Case {
        float moveSpeed, speedProp;
        bool withProp;
        float speed;
    } cases[] = {
        {0, 0, true, 20}, {5, 0, true, 25},     {5, 0.5f, true, 37.5f},
        {0, 1, true, 30}, {0, 0.01f, true, 30}, {5, 0.5f, false, 25},
    };
    spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // This drops the loaded props for good, so the case without them has to be the last one.
        if (!c.withProp) MoneyPropConfig::ResetStatics();
        UserData::Instance().player_attribute.moveSpeed = c.moveSpeed;
        OldUIManager::speedProp = c.speedProp;
        stick->setExternalValue({0, 1});
        // One step is enough to reach each new speed, whatever the previous case left behind, so
        // the same tank serves all cases.
        world.step(kStep);
        expectNear(body->velocity(), {0, 0, c.speed}, 1e-3f, "velocity after one step");
    }
    EXPECT_TRUE(platform::Log::contains("no prop 'Speed'"));
}

// The followed point is held to x from -77 to 77 and z from -60 to 38, with the height fixed at
// 0.5. Each axis is limited separately: (-100, 50) becomes (-77, 38), while (10, -70) keeps its x.
TEST_F(TankMovementTest, TheCameraStopsFollowingAtTheAreaEdgeButTheTankDoesNot) {
    struct Case {
        glm::vec3 tank;
        glm::vec3 followed; // the tank position the camera keeps its offset to
    } cases[] = {
        {{90, 0.5f, 0}, {77, 0.5f, 0}},
        {{-100, 0.5f, 50}, {-77, 0.5f, 38}},
        {{10, 0.5f, -70}, {10, 0.5f, -60}},
        {{-20, 3, 30}, {-20, 0.5f, 30}}, // height pinned as well
    };
    spawn();
    for (const Case& c : cases) {
        tank->transform().setPosition(c.tank);
        // Clears any leftover motion, so the tank stays where it was put while the camera settles
        // over 20 steps, or 0.4 s.
        body->setVelocity(glm::vec3(0.0f));
        run(20);
        // Only x and z stay as placed; a tank lifted to 3 comes back to 0.5.
        const glm::vec3 expectedTank(c.tank.x, 0.5f, c.tank.z);
        expectNear(tank->transform().position(), expectedTank, 1e-4f, "the tank is not clamped");
        expectNear(camera->transform().position(), c.followed + offset(), 1e-3f, "camera");
    }
}

TEST_F(TankMovementTest, TheTankDrivesFromTheJoystickAtItsSpeedAndTheCameraFollows) {
    UserData::Instance().player_attribute.moveSpeed = 6; // 26 units a second in all
    spawn();
    stick->setExternalValue({1, 0});
    run(50); // one second of game time
    // 26 units in 50 steps means that full speed applies from the first step. The distance also
    // stays well inside the camera's limit of 77, so no clamping affects the camera check.
    expectNear(tank->transform().position(), {26, 0.5f, 0}, 1e-2f, "tank");
    expectNear(body->velocity(), {26, 0, 0}, 1e-3f, "velocity");
    const glm::vec3 hullForward = motor->armors->transform().forward();
    EXPECT_NEAR(AngleAroundAxis(hullForward, {1, 0, 0}, {0, 1, 0}), 0.0f, 5.0f)
        << "the hull has turned most of the way towards travel";
    // Fits the 5 degree tolerance above: the sine of 5 degrees is about 0.087.
    EXPECT_LT(std::abs(glm::dot(hullForward, glm::vec3(0, 0, 1))), 0.1f);
    // The camera aims at the tank as each step began and trails a moving target by about
    // speed x smoothing time.
    const glm::vec3 lead(2, 0, 0); // stick x cameraPreview
    const float lag = 26 * (kStep + controller->cameraSmoothing);
    expectNear(camera->transform().position(), tank->transform().position() + offset() + lead, lag,
               "camera");
    // The tolerance above grows with cameraSmoothing, so this fixed bound still fails if the
    // camera trails too far behind.
    EXPECT_GT(camera->transform().position().x, 24.0f);
}

// Both vectors first lose their part along the axis, and the angle is taken between what remains:
// (0, 5, 1) and (1, -3, 0) around y become +z and +x, giving 90. If nothing remains of one vector,
// the result is 0.
TEST(AngleAroundAxisTest, SignedDegreesBetweenTheRemaindersAroundTheAxis) {
    struct Case {
        glm::vec3 a, b, axis;
        float degrees;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, -90},
        {{0, 5, 1}, {1, -3, 0}, {0, 1, 0}, 90}, // parts along the axis do not count
        {{0, 0, 1}, {0, 0, -2}, {0, 1, 0}, 180},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 2}, 90}, // the axis need not have length 1
        {{0, 3, 0}, {1, 0, 0}, {0, 1, 0}, 0},  // no remainder, no direction
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleAroundAxis(c.a, c.b, c.axis), c.degrees, 1e-3f)
            << c.a.x << "," << c.a.y << "," << c.a.z;
    // Reversing the axis reverses the sign, so +z to +x is 90 around +y but -90 around -y.
    EXPECT_EQ(TankMovementMotor::AngleAroundAxis({0, 0, 1}, {1, 0, 0}, {0, -1, 0}), -90.0f);
}

} // namespace
