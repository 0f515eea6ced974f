#pragma once

#include "progress/PlayerAttribute.h"
#include "progress/UserItemInfo.h"
#include "progress/UserLevelsInfo.h"
#include "progress/UserLockedLevelInfo.h"
#include "progress/UserProp.h"
#include "progress/UserSetting.h"

#include <memory>
#include <vector>

// The in-memory record of the current player for this process. Not persisted: durable
// progress lives in the wallet and in the upgrade-level keys read into player_attribute.
class UserData {
public:
    static UserData& Instance();
    // Replaces the current record; null makes the next Instance() a fresh one.
    static void Instance(std::unique_ptr<UserData> replacement);
    static void ResetStatics();

    void setMusicVolume(float volume) { user_setting.music_volume = volume; }
    void setSoundVolume(float volume) { user_setting.sound_volume = volume; }

    // Records a passed sub-level when it lies beyond the recorded maximum; never lowers it.
    void setPassedUserLevelAndSubLevelId(int passed_level_id, int passed_sub_level_id);
    bool isPassedLevelAndSubLevel(int level_id, int sub_level_id) const;
    bool ExistsLevelId(int level_id) const;
    bool ExistsLevelAndSubLevelId(int level_id, int sub_level_id) const;

    void AddGold(int gold) { player_gold_num += gold; }

    // Pointers below stay valid until user_props_list next grows.
    // Adds num to every entry of the prop (taking ratio when it is not 0), or appends one.
    UserProp* AddUserProp(int prop_id, int num, float ratio);
    // Takes num from the first entry of the prop holding at least num; none otherwise.
    UserProp* SubUserProp(int prop_id, int num);
    UserProp* GetUserProp(int prop_id);

    // Locks every entry of the pair; appends a locked one when there was none (answer false).
    bool AddLockedLevel(int level_id, int sub_level_id);
    bool UnLockLevel(int level_id, int sub_level_id);
    bool isLockedLevel(int level_id, int sub_level_id) const;

    int max_passed_level_id = 0;
    int max_passed_sub_level_id = 0;
    std::vector<UserItemInfo> user_items_info;
    UserLevelsInfo user_levels_info;
    PlayerAttribute player_attribute;
    int player_gold_num = 0;
    int player_money_num = 0;
    UserSetting user_setting;
    std::vector<UserProp> user_props_list;
    std::vector<UserLockedLevelInfo> user_locked_level_info;

private:
    static std::unique_ptr<UserData> instance;
};
