#pragma once

// Lock state of one level and sub-level.
struct UserLockedLevelInfo {
    int level_id = 0;
    int sub_level_id = 0;
    bool isLocked = false;
};
