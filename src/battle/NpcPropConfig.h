#pragma once

#include "battle/KeyedTable.h"
#include "battle/NpcProp.h"

#include <memory>
#include <string_view>

// The enemy drop table "Config/NpcProps.xml" and its weighted draw. One process-wide instance.
class NpcPropConfig {
public:
    static NpcPropConfig& Instance();
    static void ResetStatics();

    // Reads "Config/NpcProps.xml"; a fault is logged, ends the load there and answers false.
    bool Load();
    [[nodiscard]] bool LoadFromText(std::string_view text, std::string_view file);

    // A drop drawn by weight on the shared generator, or none: no entry for the kind, or
    // every weight 0.
    std::shared_ptr<const Prop> RandomNpcProp(int npc_id) const;
    // The entry picked by a roll r in [0, sum of weights): the first whose weight, taken off
    // r, leaves r below 0.
    static std::shared_ptr<const Prop> PropForRoll(const NpcProp& entry, int roll);

    // Ranges a file is held to; a value outside one is refused with its element and line.
    static constexpr int kMaxNum = 100000;
    static constexpr int kMaxRatio = 1000000;

    KeyedTable<NpcProp> npc_prop_list; // by enemy type id

private:
    static std::unique_ptr<NpcPropConfig> instance;
};
