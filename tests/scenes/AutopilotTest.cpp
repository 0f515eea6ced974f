#include "scenes/Autopilot.h"
#include "battle/BattleFixture.h"
#include "battle/ObjectBuffer.h"
#include "platform/input/Joystick.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testcases::PrintTo;

// The battle of BattleFixture with the joystick and the autopilot; the tank at the origin
// reads the stick along world x and z. Pressed by a unit, the tank also turns around the
// field's middle at (0, -11), here towards -x.
class AutopilotTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        platform::Entity& bar = world.createEntity("MoveBar");
        bar.setTag("MoveBar");
        stick = &bar.addComponent<platform::Joystick>();
        world.createEntity("Autopilot").addComponent<Autopilot>();
    }
    platform::Joystick* stick = nullptr;
};

struct SteerCase {
    const char* label;
    std::optional<glm::vec3> enemy; // a kind 1 unit: stopDistance 30
    std::optional<glm::vec3> coin;
    std::optional<glm::vec3> bomb;
    glm::vec2 stick;
    glm::vec3 tank{0.0f};
    int units = 1;   // of the enemy, all at one place
    float at = 0.0f; // game seconds stepped before the stick is read
};

class AutopilotSteerTest : public AutopilotTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(AutopilotSteerTest, TheStickPointsAwayFromDangerAndTowardsPickups) {
    const SteerCase& c = GetParam();
    tank->transform().setPosition(c.tank);
    for (int i = 0; c.enemy && i < c.units; ++i) spawn(1, *c.enemy);
    const glm::quat none(1, 0, 0, 0);
    if (c.coin) {
        ASSERT_TRUE(ObjectBuffer::InstantiateObject(8, *c.coin, none));
    }
    if (c.bomb) {
        ASSERT_TRUE(ObjectBuffer::InstantiateObject(11, *c.bomb, none));
    }
    OldUIManager::gameState = OldUIManager::GameState::Pause; // units hold still
    while (world.time().time + 0.02 < c.at) world.step(0.02f);
    world.step(0.02f);
    EXPECT_NEAR(stick->horizontal(), c.stick.x, 1e-3f);
    EXPECT_NEAR(stick->vertical(), c.stick.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutopilotSteerTest,
    ::testing::Values(SteerCase{"away from a close enemy and around",
                                glm::vec3(0, 0, 10),
                                {},
                                {},
                                {-0.5735f, -0.8192f}},
                      SteerCase{"straight away in the pause between turns",
                                glm::vec3(0, 0, 10),
                                {},
                                {},
                                {0, -1},
                                glm::vec3(0.0f),
                                1,
                                4.5f},
                      SteerCase{"nothing near", glm::vec3(0, 0, 60), {}, {}, {0, 0}},
                      SteerCase{"the area's edge outweighs many units",
                                glm::vec3(53, 0, -11),
                                {},
                                {},
                                {-0.5547f, 0.8321f},
                                glm::vec3(75, 0, -11),
                                3},
                      SteerCase{"to a coin", {}, glm::vec3(20, 0, 0), {}, {1, 0}},
                      SteerCase{"away from a bomb before the coin behind it",
                                {},
                                glm::vec3(0, 0, 20),
                                glm::vec3(0, 0, 2),
                                {0, -1}},
                      SteerCase{"out of range first, then the coin",
                                glm::vec3(-10, 0, 0),
                                glm::vec3(0, 0, 40),
                                {},
                                {0.5408f, 0.8412f}}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(AutopilotTest, WithoutATankTheStickRestsAndTheGameIsLeftAlone) {
    spawn(1, {0, 0, 10});
    world.step(0.02f);
    EXPECT_NE(stick->value(), glm::vec2(0.0f));
    world.destroy(*tank);
    world.step(0.02f);
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));
    EXPECT_EQ(OldUIManager::gameState, OldUIManager::GameState::run);
    EXPECT_EQ(PlayerManager::playerHP, 100.0f);
}

} // namespace
