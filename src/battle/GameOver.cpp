/*
 * Stops the game clock from start until onDestroy through the world's time scale. On a win, start
 * also records the pass, and NextLevel relies on that: it asks for the successor of the highest
 * passed sub-level, so calling it before the pass is recorded would not count this win.
 */
#include "battle/GameOver.h"

#include "battle/GameLevel.h"
#include "battle/LevelConfig.h"
#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "progress/UserData.h"

void GameOver::start() {
    if (OldUIManager::gameState == OldUIManager::GameState::GameWin)
        UserData::Instance().setPassedUserLevelAndSubLevelId(GameLevel::current_level_id,
                                                             GameLevel::current_sub_level_id);
    world().time().timeScale = 0.0f;
}

void GameOver::onDestroy() {
    async = false;
    // Sets the normal rate, not the scale that was in force before start.
    world().time().timeScale = 1.0f;
}

void GameOver::NextLevel() {
    const UserData& user = UserData::Instance();
    const LevelConfig& config = LevelConfig::Instance();
    const auto next =
        config.getNextLevelAndSubLevelId(user.max_passed_level_id, user.max_passed_sub_level_id);
    const int level = next.at("next_level_id");
    const int sub = next.at("next_sub_level_id");
    GameLevel::next_level_id = GameLevel::current_level_id = level;
    GameLevel::next_sub_level_id = GameLevel::current_sub_level_id = sub;
    GameLevel::current_sub_level_info = config.getSubLevel(level, sub);
}

void GameOver::ButtonMessage(const platform::Entity& obj) {
    // The name begins as "init", so no press is kept until AnimateFinished has first cleared it.
    if (buttonName.empty()) buttonName = obj.name();
}

void GameOver::AnimateFinished() { buttonName.clear(); }

TANK_REGISTER_COMPONENT(GameOver)
