#include "battle/SceneUnits.h"

int SceneUnits::currentSceneNpcSum = 0;
std::array<platform::Ref<NPC>, SceneUnits::kSceneNpcSlots> SceneUnits::SceneNpc;
std::unordered_map<int, int> SceneUnits::leftNpcNum;
int SceneUnits::currentWaveNum = 1;

void SceneUnits::RemoveSceneNpc(int index) {
    if (index < 0 || index >= kSceneNpcSlots) return;
    SceneNpc[static_cast<std::size_t>(index)] = {};
}
