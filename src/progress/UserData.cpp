#include "progress/UserData.h"
#include "platform/core/StaticState.h"

TANK_STATIC_STATE(UserData, instance);

UserData& UserData::Instance() {
    if (!instance) instance = std::make_unique<UserData>();
    return *instance;
}

void UserData::Instance(std::unique_ptr<UserData> replacement) {
    // The previous record is destroyed here, so references obtained earlier from Instance()
    // dangle.
    instance = std::move(replacement);
}

void UserData::ResetStatics() { platform::StaticStates::reset("UserData"); }

void UserData::setPassedUserLevelAndSubLevelId(int passed_level_id, int passed_sub_level_id) {
    // A higher level replaces both numbers, even if its sub-level is smaller: after 3-5, passing
    // 4-1 records 4-1, while 3-4 changes nothing.
    if (passed_level_id > max_passed_level_id) {
        max_passed_level_id = passed_level_id;
        max_passed_sub_level_id = passed_sub_level_id;
    } else if (passed_level_id == max_passed_level_id &&
               passed_sub_level_id > max_passed_sub_level_id) {
        max_passed_sub_level_id = passed_sub_level_id;
    }
}

bool UserData::isPassedLevelAndSubLevel(int level_id, int sub_level_id) const {
    return level_id < max_passed_level_id ||
           (level_id == max_passed_level_id && sub_level_id <= max_passed_sub_level_id);
}

bool UserData::ExistsLevelId(int level_id) const {
    return user_levels_info.ExistsLevelId(level_id);
}

bool UserData::ExistsLevelAndSubLevelId(int level_id, int sub_level_id) const {
    for (const UserLevelInfo& level : user_levels_info.passed_levels)
        if (level.level_id == level_id && level.ExistsSubLevelId(sub_level_id)) return true;
    return false;
}

UserProp* UserData::AddUserProp(int prop_id, int num, float ratio) {
    UserProp* result = nullptr;
    for (UserProp& p : user_props_list) {
        // The loop runs on after a match so that duplicates are raised too; the returned pointer
        // is to the last one.
        if (p.prop_id != prop_id) continue;
        p.num += num;
        if (ratio != 0.0f) p.ratio = ratio;
        result = &p;
    }
    if (result) return result;
    user_props_list.push_back({prop_id, num, ratio});
    return &user_props_list.back();
}

UserProp* UserData::SubUserProp(int prop_id, int num) {
    for (UserProp& p : user_props_list) {
        // Amounts are not pooled across duplicates: entries of 2 and 3 cannot cover a request for
        // 4, and both stay unchanged.
        if (p.prop_id == prop_id && p.num >= num) {
            p.num -= num;
            return &p;
        }
    }
    return nullptr;
}

UserProp* UserData::GetUserProp(int prop_id) {
    for (UserProp& p : user_props_list)
        if (p.prop_id == prop_id) return &p;
    return nullptr;
}

bool UserData::AddLockedLevel(int level_id, int sub_level_id) {
    bool found = false;
    for (UserLockedLevelInfo& l : user_locked_level_info) {
        if (l.level_id == level_id && l.sub_level_id == sub_level_id) {
            l.isLocked = true;
            found = true;
        }
    }
    if (!found) user_locked_level_info.push_back({level_id, sub_level_id, true});
    return found;
}

bool UserData::UnLockLevel(int level_id, int sub_level_id) {
    bool found = false;
    for (UserLockedLevelInfo& l : user_locked_level_info) {
        if (l.level_id == level_id && l.sub_level_id == sub_level_id) {
            l.isLocked = false;
            found = true;
        }
    }
    return found;
}

bool UserData::isLockedLevel(int level_id, int sub_level_id) const {
    // The first matching entry decides, and a pair with no entry counts as unlocked.
    for (const UserLockedLevelInfo& l : user_locked_level_info)
        if (l.level_id == level_id && l.sub_level_id == sub_level_id) return l.isLocked;
    return false;
}
