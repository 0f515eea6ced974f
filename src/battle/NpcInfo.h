#pragma once

// One enemy group of a sub-level: which kind, how strong, how many entries per wave.
struct NpcInfo {
    int npc_id = 0;      // enemy type id: selects the pool and the drop table
    float blood = 0.0f;  // maximum and starting health of each spawned unit
    float damage = 0.0f; // damage of the unit's shots, before the tank's armour
    int num = 0;         // entries of this group in each wave's spawn list
    int boss = 0;        // 1 = boss-type unit
};
