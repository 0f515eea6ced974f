#include "battle/GameLevel.h"
#include "battle/GameStaticsFixture.h"
#include "battle/LevelConfig.h"
#include "battle/OldUIManager.h"
#include "host/ScriptedHost.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "progress/UserData.h"
#include "scenes/GameScene.h"

#include <gtest/gtest.h>

#include <string>

using platform::Entity;
using platform::Log;
using GameState = OldUIManager::GameState;

namespace {

class BattleStateTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/battle");
    }
    // A battle scene whose start has run: the state is `run`.
    void startBattle() {
        world.createEntity("GameScene").addComponent<GameScene>();
        // Zero length, so the start runs but no game time passes; the timers and the host request
        // below are counted from here.
        world.step(0.0f);
        ASSERT_EQ(OldUIManager::gameState, GameState::run);
    }
    platform::World world;
};

class PowerUpDecayTest : public BattleStateTest, public ::testing::WithParamInterface<float> {};

TEST_P(PowerUpDecayTest, AFreshPowerUpLastsTenSecondsOfRunningTime) {
    const float frame = GetParam();
    startBattle();
    OldUIManager::firePowerProp = 1.0f;
    OldUIManager::speedProp = 1.0f;
    // Gives 500, 600 and 100 frames for the three frame times. Rounding matters: 0.1f is slightly
    // above 0.1, so the quotient falls just under 100 and a plain cast would give 99.
    const int frames = static_cast<int>(std::lround(10.0 / frame));
    for (int i = 0; i < frames - 1; ++i) world.step(frame);
    EXPECT_GT(OldUIManager::firePowerProp, 0.0f) << "still active one frame before 10 s";
    // The first of these two steps brings the timer to about zero, where rounding may leave a tiny
    // rest on either side; the second takes it clearly past.
    world.step(frame);
    world.step(frame);
    EXPECT_LE(OldUIManager::firePowerProp, 0.0f) << "inactive after 10 s and a frame";
    EXPECT_LE(OldUIManager::speedProp, 0.0f);
    world.step(frame);
    EXPECT_EQ(OldUIManager::firePowerProp, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, PowerUpDecayTest, ::testing::Values(0.02f, 1.0f / 60, 0.1f));

TEST_F(BattleStateTest, ATimerDipsBelowZeroForOneFrameThenRestsAtZero) {
    startBattle();
    // Timers lose 0.1 per second, so a step of 1 s takes 0.05 to -0.05. The value is not clamped
    // in that frame; the next step sets it to exactly 0.
    OldUIManager::magnetProp = 0.05f;
    world.step(1.0f);
    EXPECT_NEAR(OldUIManager::magnetProp, -0.05f, 1e-6f);
    world.step(1.0f);
    EXPECT_EQ(OldUIManager::magnetProp, 0.0f);
}

// Either condition alone has to stop the timers. The first half steps 1 s with time scale 0 while
// the state is run; the second restores the scale and changes only the state. Running time would
// have cost 0.1 and 0.05.
TEST_F(BattleStateTest, TimersStandStillWhenPausedOrNotRunning) {
    startBattle();
    OldUIManager::shieldProp = 0.5f;
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    EXPECT_EQ(OldUIManager::shieldProp, 0.5f) << "time scale 0";
    world.time().timeScale = 1.0f;
    OldUIManager::gameState = GameState::GameWin;
    world.step(0.5f);
    EXPECT_EQ(OldUIManager::shieldProp, 0.5f) << "battle not running";
}

TEST_F(BattleStateTest, AsksTheHostForAnOperateOfferOneSecondIntoEachBattle) {
    // Installed before the battle starts, so a request made too early, during the start itself,
    // would be counted as well.
    ScriptedHost& host = ScriptedHost::install(world);
    startBattle();
    world.step(0.9f);
    EXPECT_EQ(host.count("onReqOperate"), 0u);
    // Brings the running time from 0.9 s to 1.1 s, across the one-second mark.
    world.step(0.2f);
    EXPECT_EQ(host.count("onReqOperate"), 1u);
    EXPECT_EQ(host.lastText("onReqOperate"), "2");
    world.step(2.0f);
    EXPECT_EQ(host.count("onReqOperate"), 1u) << "once per battle start";
}

TEST_F(BattleStateTest, BattleStateHolderSurvivesAndLoadsTheConfiguration) {
    Entity& e = world.createEntity("Managers");
    world.createEntity("Effects").setTag("specialEffect");
    // A value other than Init, so that the check after addComponent shows that adding the
    // component resets the state, before any step has run.
    OldUIManager::gameState = GameState::GameMenu;
    e.addComponent<OldUIManager>();
    EXPECT_TRUE(e.survivesSceneLoads());
    EXPECT_EQ(OldUIManager::UIManagerScript.get(), e.getComponent<OldUIManager>());
    EXPECT_EQ(OldUIManager::gameState, GameState::Init);
    // The configuration tables and the tagged effects entity are looked at only after this step,
    // which lets the component start.
    world.step(0.0f);
    EXPECT_TRUE(LevelConfig::Instance().getSubLevel(1, 1));
    EXPECT_TRUE(NpcPropConfig::Instance().RandomNpcProp(1));
    EXPECT_TRUE(MoneyPropConfig::Instance().getMoneyPropByPropName("Speed"));
    ASSERT_TRUE(OldUIManager::SpecialEffect);
    EXPECT_EQ(OldUIManager::SpecialEffect->name(), "Effects");
    EXPECT_FALSE(Log::contains("error")) << ::testing::PrintToString(Log::peek());
}

TEST_F(BattleStateTest, AFreshUserMayOpenOnlyTheFirstSubLevel) {
    auto& level = world.createEntity("Level").addComponent<GameLevel>();
    world.step(0.0f);
    EXPECT_TRUE(level.isSubLevelOpenForUser(1, 1));
    EXPECT_FALSE(level.isSubLevelOpenForUser(1, 2));
    EXPECT_FALSE(level.isSubLevelOpenForUser(2, 1));
    EXPECT_EQ(GameLevel::next_level_id, 1);
    EXPECT_EQ(GameLevel::next_sub_level_id, 1);
    EXPECT_EQ(GameLevel::current_level_id, 1);
    EXPECT_EQ(GameLevel::current_sub_level_id, 1);
}

TEST_F(BattleStateTest, LevelHolderStartsAtTheSubLevelAfterTheHighestPassed) {
    // Sub-level 2-3 is followed by 3-1 and not by 2-4, so both ids have to change. What was passed
    // stays open, the next one opens, and 3-2 remains closed.
    UserData::Instance().setPassedUserLevelAndSubLevelId(2, 3);
    auto& level = world.createEntity("Level").addComponent<GameLevel>();
    world.step(0.0f);
    EXPECT_EQ(GameLevel::current_level_id, 3);
    EXPECT_EQ(GameLevel::current_sub_level_id, 1);
    // The record is already set when the holder has started, here with no units in it;
    // EnterSubLevel replaces it with a configured one.
    ASSERT_TRUE(GameLevel::current_sub_level_info);
    EXPECT_TRUE(GameLevel::current_sub_level_info->npcs.empty());
    EXPECT_TRUE(level.isSubLevelOpenForUser(2, 3));
    EXPECT_TRUE(level.isSubLevelOpenForUser(3, 1));
    EXPECT_FALSE(level.isSubLevelOpenForUser(3, 2));
}

TEST_F(BattleStateTest, EnteringASubLevelSharesTheConfiguredRecord) {
    // Loaded by hand, because this world has no OldUIManager whose start would do it.
    ASSERT_TRUE(LevelConfig::Instance().Load());
    auto& level = world.createEntity("Level").addComponent<GameLevel>();
    world.step(0.0f);
    level.EnterSubLevel(1, 1);
    // Compares addresses: the current record is the configured object itself and not a copy, so a
    // change made through one is seen through the other.
    EXPECT_EQ(GameLevel::current_sub_level_info.get(),
              LevelConfig::Instance().getSubLevel(1, 1).get());

    Log::drain();
    // An id pair without a record is logged and otherwise ignored, so the level id 1 and the 5
    // units checked below are still those of sub-level 1-1.
    level.EnterSubLevel(4, 2);
    EXPECT_TRUE(Log::contains("level 4 sub-level 2 is not in Config/Levels.xml"));
    EXPECT_EQ(GameLevel::current_level_id, 1) << "unknown ids change nothing";
    EXPECT_EQ(GameLevel::current_sub_level_info->npc_num, 5);
}

} // namespace
