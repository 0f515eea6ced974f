#pragma once

// Enemies of one kind killed in a sub-level.
struct UserNpcInfo {
    int npc_id = 0;
    int npc_num = 0;
};
