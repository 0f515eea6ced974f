// "Config/NpcProps.xml": the drop tables of the enemy kinds, then a draw from each.
#include "battle/NpcPropConfig.h"
#include "config_xml.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzConfig<NpcPropConfig>(data, size, "Config/NpcProps.xml", [](const NpcPropConfig& c) {
        for (const auto& [id, entry] : c.npc_prop_list) {
            for (const auto& prop : entry->prop_list)
                if (prop->ratio < 0 || prop->ratio > NpcPropConfig::kMaxRatio) std::abort();
            c.RandomNpcProp(id);
        }
    });
}
