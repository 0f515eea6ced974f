#include "battle/SceneUnits.h"

#include "platform/core/StaticState.h"

TANK_STATIC_STATE(SceneUnits, currentSceneNpcSum, 0);
TANK_STATIC_STATE(SceneUnits, SceneNpc);
TANK_STATIC_STATE(SceneUnits, leftNpcNum);
TANK_STATIC_STATE(SceneUnits, currentWaveNum, 1);

void SceneUnits::RemoveSceneNpc(int index) {
    if (index < 0 || index >= kSceneNpcSlots) return;
    SceneNpc[static_cast<std::size_t>(index)] = {};
}
