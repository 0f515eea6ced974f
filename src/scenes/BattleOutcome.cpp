#include "scenes/BattleOutcome.h"

#include "battle/OldUIManager.h"
#include "enemies/NPCManager.h"
#include "player/PlayerManager.h"

BattleOutcome::Result BattleOutcome::Current() {
    using GameState = OldUIManager::GameState;
    if (OldUIManager::gameState == GameState::GameWin ||
        NPCManager::enemyState == NPCManager::EnemyState::Win)
        return Result::win;
    // A tank was born (its full life set) and its death handled: a tank at no life whose
    // state is still `dead` is handled on its next running frame.
    const bool tankDown = PlayerManager::playerMaxHP > 0.0f && PlayerManager::playerHP <= 0.0f &&
                          PlayerManager::playerState == PlayerState::wait;
    if (OldUIManager::gameState == GameState::GameOver || tankDown) return Result::lose;
    return Result::none;
}

std::string_view BattleOutcome::Name(Result result) {
    switch (result) {
    case Result::win:
        return "win";
    case Result::lose:
        return "lose";
    case Result::none:
        break;
    }
    return "none";
}
