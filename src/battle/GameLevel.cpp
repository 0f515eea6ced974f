#include "battle/GameLevel.h"

#include "battle/LevelConfig.h"
#include "battle/SceneUnits.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/StaticState.h"
#include "platform/log/Log.h"
#include "progress/UserData.h"

using platform::Log;

TANK_STATIC_STATE(GameLevel, current_level_id, 0);
TANK_STATIC_STATE(GameLevel, next_level_id, 0);
TANK_STATIC_STATE(GameLevel, next_sub_level_id, 0);
TANK_STATIC_STATE(GameLevel, current_sub_level_id, 0);
TANK_STATIC_STATE(GameLevel, current_sub_level_info, std::make_shared<SubLevelInfo>());

void GameLevel::ResetStatics() { platform::StaticStates::reset("GameLevel"); }

void GameLevel::awake() { entity().setSurvivesSceneLoads(true); }

void GameLevel::start() {
    UserData& user = UserData::Instance();
    user.player_attribute.RefreshAttributes();
    current_sub_level_info = std::make_shared<SubLevelInfo>();
    const auto next = LevelConfig::Instance().getNextLevelAndSubLevelId(
        user.max_passed_level_id, user.max_passed_sub_level_id);
    next_level_id = next.at("next_level_id");
    next_sub_level_id = next.at("next_sub_level_id");
    current_level_id = next_level_id;
    current_sub_level_id = next_sub_level_id;
}

void GameLevel::EnterSubLevel(int level_id, int sub_level_id) {
    std::shared_ptr<const SubLevelInfo> info =
        LevelConfig::Instance().getSubLevel(level_id, sub_level_id);
    if (!info) {
        Log::error("GameLevel: level {} sub-level {} is not in Config/Levels.xml; the current "
                   "sub-level stays level {} sub-level {}",
                   level_id, sub_level_id, current_level_id, current_sub_level_id);
        return;
    }
    current_level_id = level_id;
    current_sub_level_id = sub_level_id;
    current_sub_level_info = std::move(info);
    SceneUnits::currentWaveNum = 1;
}

bool GameLevel::isSubLevelOpenForUser(int level_id, int sub_level_id) const {
    const UserData& user = UserData::Instance();
    // Worked out afresh from the user record, not taken from the statics, so a pass recorded since
    // start counts at once.
    const auto next = LevelConfig::Instance().getNextLevelAndSubLevelId(
        user.max_passed_level_id, user.max_passed_sub_level_id);
    const int nextLevel = next.at("next_level_id");
    const int nextSub = next.at("next_sub_level_id");
    // The level is compared first. With level 3 sub-level 2 next, 2-9 and 3-2 are open and 3-3 is
    // not.
    return level_id < nextLevel || (level_id == nextLevel && sub_level_id <= nextSub);
}

TANK_REGISTER_COMPONENT(GameLevel)
