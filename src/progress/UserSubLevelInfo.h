/*
 * Plain record of one sub-level's result; nothing here enforces unique npc ids.
 */
#pragma once

#include "progress/UserNpcInfo.h"

#include <vector>

// A passed sub-level.
struct UserSubLevelInfo {
    int level_id = 0;
    int sub_level_id = 0;
    std::vector<UserNpcInfo> killed_npcs;
    int stars = 0;
};
