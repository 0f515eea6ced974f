#pragma once

#include "platform/core/Ref.h"

#include <array>
#include <unordered_map>

class NPC;

// The battle's table of live units, which the units keep up to date themselves (the slots, the
// live count and what is left of each enemy kind), and the wave under way, which the level
// holder resets. The wave director derives from it, so these read as NPCManager::SceneNpc and
// so on, while a unit or the level holder needs to know only the table.
class SceneUnits {
public:
    static constexpr int kSceneNpcSlots = 30;

    static int currentSceneNpcSum; // live units: +1 per spawn, -1 per death
    static std::array<platform::Ref<NPC>, kSceneNpcSlots> SceneNpc;
    static std::unordered_map<int, int> leftNpcNum; // by enemy type id
    static int currentWaveNum;                      // counted from 1

    static void RemoveSceneNpc(int index);
};
