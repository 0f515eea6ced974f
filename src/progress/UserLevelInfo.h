#pragma once

#include "progress/UserSubLevelInfo.h"

#include <vector>

// A passed level with its passed sub-levels, at most one entry per sub-level id.
class UserLevelInfo {
public:
    bool ExistsSubLevelId(int sub_level_id) const;
    // Appends unless the sub-level id is already present.
    void Add(const UserSubLevelInfo& info);

    int level_id = 0;
    std::vector<UserSubLevelInfo> passed_sub_levels;
};
