#pragma once

#include "progress/UserLevelInfo.h"

#include <vector>

// Passed levels, at most one entry per level id.
class UserLevelsInfo {
public:
    bool ExistsLevelId(int level_id) const;
    // Appends unless the level id is already present.
    void Add(const UserLevelInfo& info);

    std::vector<UserLevelInfo> passed_levels;
};
