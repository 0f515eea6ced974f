#pragma once

#include "battle/KeyedTable.h"
#include "battle/LevelInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// The level file "Config/Levels.xml": levels, their sub-levels and enemy groups. One
// process-wide instance; lookups hand out the shared records, which callers must not change.
class LevelConfig {
public:
    static LevelConfig& Instance();
    // Drops the instance; the next Instance() makes a fresh, empty one (test fixtures).
    static void ResetStatics();

    // Reads "Config/Levels.xml". A fault (missing resource, missing attribute, bad number,
    // repeated id) is logged and ends the load there: levels completed before it stay, and
    // the answer is false.
    bool Load();
    // The same from text already in memory; file names the source in error lines.
    [[nodiscard]] bool LoadFromText(std::string_view text, std::string_view file);

    // None when the file holds no such level.
    std::shared_ptr<const LevelInfo> getLevel(int level_id) const;
    // None when the level or its sub-level is not in the file.
    std::shared_ptr<const SubLevelInfo> getSubLevel(int level_id, int sub_level_id) const;
    // The sub-level after the highest passed one, under "next_level_id" and
    // "next_sub_level_id". Assumes max_sub_level_num sub-levels per level and does not consult
    // the file, so it may name a level the file does not hold.
    std::unordered_map<std::string, int> getNextLevelAndSubLevelId(int currentLevelId,
                                                                   int currentSubLevelId) const;

    // The ranges a file is held to; a value outside one is refused with its element and line.
    static constexpr int kMaxWaves = 49; // the per-wave table of a battle has 50 entries
    static constexpr int kMaxUnitsPerWave = 1000;
    static constexpr int kMaxGroupEntries = 1000;      // Num of one enemy group
    static constexpr float kMinWaveInterval = 0.1f;    // seconds
    static constexpr float kMaxWaveInterval = 3600.0f; // seconds
    static constexpr float kMaxBlood = 1e7f, kMaxDamage = 1e6f;

    int max_sub_level_num = 3; // sub-levels per level assumed by the progression rule
    int levels_num = 0;        // level elements in the file
    KeyedTable<LevelInfo> levels;

private:
    static std::unique_ptr<LevelConfig> instance;
};
