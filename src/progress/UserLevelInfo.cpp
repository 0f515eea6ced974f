/*
 * A linear scan guards the append, so a repeated sub-level keeps its first entry, with the old
 * stars and kills.
 */
#include "progress/UserLevelInfo.h"

bool UserLevelInfo::ExistsSubLevelId(int sub_level_id) const {
    for (const UserSubLevelInfo& s : passed_sub_levels)
        if (s.sub_level_id == sub_level_id) return true;
    return false;
}

void UserLevelInfo::Add(const UserSubLevelInfo& info) {
    if (!ExistsSubLevelId(info.sub_level_id)) passed_sub_levels.push_back(info);
}
