#include "scenes/BattleOutcome.h"
#include "battle/GameStaticsFixture.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testcases::PrintTo;

using GameState = OldUIManager::GameState;
using EnemyState = NPCManager::EnemyState;
using Result = BattleOutcome::Result;

struct OutcomeCase {
    std::string name;
    GameState game;
    EnemyState enemy;
    PlayerState player;
    float hp;
    float maxHp;
    Result expected;
};

class BattleOutcomeTest : public GameStaticsTest,
                          public ::testing::WithParamInterface<OutcomeCase> {};

// The result comes from the battle statics alone: no panel exists in this test.
TEST_P(BattleOutcomeTest, TheResultIsReadFromTheBattleState) {
    const OutcomeCase& c = GetParam();
    OldUIManager::gameState = c.game;
    NPCManager::enemyState = c.enemy;
    PlayerManager::playerState = c.player;
    PlayerManager::playerHP = c.hp;
    PlayerManager::playerMaxHP = c.maxHp;
    EXPECT_EQ(BattleOutcome::Name(BattleOutcome::Current()), BattleOutcome::Name(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    States, BattleOutcomeTest,
    ::testing::Values(OutcomeCase{"Running", GameState::run, EnemyState::CNPC, PlayerState::wait,
                                  60, 100, Result::none},
                      OutcomeCase{"BeforeTheTankIsBorn", GameState::run, EnemyState::NPCUnits,
                                  PlayerState::birth, 0, 0, Result::none},
                      OutcomeCase{"StatesAtTheirReset", GameState::Init, EnemyState::NPCUnits,
                                  PlayerState::wait, 0, 0, Result::none},
                      OutcomeCase{"LastWaveGone", GameState::run, EnemyState::Win,
                                  PlayerState::wait, 40, 100, Result::win},
                      OutcomeCase{"WinShown", GameState::GameWin, EnemyState::Win,
                                  PlayerState::wait, 40, 100, Result::win},
                      OutcomeCase{"DeathNotYetHandled", GameState::run, EnemyState::CNPC,
                                  PlayerState::dead, 0, 100, Result::none},
                      OutcomeCase{"DeathHandled", GameState::run, EnemyState::CNPC,
                                  PlayerState::wait, 0, 100, Result::lose},
                      OutcomeCase{"LossShown", GameState::GameOver, EnemyState::WaitNPC,
                                  PlayerState::wait, 0, 100, Result::lose}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

} // namespace
