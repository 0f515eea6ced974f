#pragma once

#include "battle/Prop.h"

#include <memory>
#include <vector>

// The drops of one enemy kind, in document order (the order of the draw).
struct NpcProp {
    int npc_id = 0;
    std::vector<std::shared_ptr<Prop>> prop_list;
};
