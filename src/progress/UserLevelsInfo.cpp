/*
 * Levels are matched by id alone: a repeated level is dropped whole, without merging its
 * sub-levels into the stored entry.
 */
#include "progress/UserLevelsInfo.h"

bool UserLevelsInfo::ExistsLevelId(int level_id) const {
    for (const UserLevelInfo& l : passed_levels)
        if (l.level_id == level_id) return true;
    return false;
}

void UserLevelsInfo::Add(const UserLevelInfo& info) {
    if (!ExistsLevelId(info.level_id)) passed_levels.push_back(info);
}
