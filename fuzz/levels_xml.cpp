// "Config/Levels.xml": levels, sub-levels and enemy groups as the level loader reads them.
#include "battle/LevelConfig.h"
#include "config_xml.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzConfig<LevelConfig>(data, size, "Config/Levels.xml", [](const LevelConfig& c) {
        // Whatever was kept lies within the ranges the loader promises.
        for (const auto& [id, level] : c.levels)
            for (const auto& [subId, s] : level->sub_levels) {
                if (s->wave_num < 1 || s->wave_num > LevelConfig::kMaxWaves || s->npc_num < 1 ||
                    s->npc_num > LevelConfig::kMaxUnitsPerWave ||
                    !(s->wave_interval >= LevelConfig::kMinWaveInterval))
                    std::abort();
                for (const auto& [npcId, n] : s->npcs)
                    if (n->num < 0 || n->num > LevelConfig::kMaxGroupEntries) std::abort();
            }
        c.getNextLevelAndSubLevelId(1, 1);
    });
}
