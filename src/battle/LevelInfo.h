#pragma once

#include "battle/KeyedTable.h"
#include "battle/SubLevelInfo.h"

#include <string>

// One level of the level file; only its sub-levels are played.
struct LevelInfo {
    int level_id = 0;
    std::string level_name;
    int sub_level_num = 0;      // child elements of the level element
    float wave_interval = 0.0f; // read and kept; the sub-level's own interval paces waves
    KeyedTable<SubLevelInfo> sub_levels;
};
