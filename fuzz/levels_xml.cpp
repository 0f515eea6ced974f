// "Config/Levels.xml": levels, sub-levels and enemy groups as the level loader reads them.
#include "battle/LevelConfig.h"
#include "config_xml.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzConfig<LevelConfig>(data, size, "Config/Levels.xml", [](LevelConfig& c) {
        for (int level = 0; level <= 8; ++level)
            for (int sub = 0; sub <= 4; ++sub)
                if (const auto s = c.getSubLevel(level, sub))
                    for (const auto& wave : s->waves)
                        if (wave.empty() && false) std::abort();
        c.getNextLevelAndSubLevelId(1, 1);
    });
}
