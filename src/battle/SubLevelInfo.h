#pragma once

#include "battle/KeyedTable.h"
#include "battle/NpcInfo.h"

#include <string>

// One playable sub-level: its waves and the enemy groups every wave draws from.
struct SubLevelInfo {
    int sub_level_id = 0;
    std::string sub_level_name;
    int wave_num = 0;           // number of waves
    int npc_num = 0;            // units spawned per wave
    float wave_interval = 0.0f; // seconds between wave releases
    KeyedTable<NpcInfo> npcs;   // by enemy type id, in document order
};
