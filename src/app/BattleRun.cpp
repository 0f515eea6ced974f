#include "app/BattleRun.h"

#include "battle/GameLevel.h"
#include "battle/NPCManager.h"
#include "battle/OldUIManager.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <string>

namespace app {

namespace {

int liveUnits() {
    int n = 0;
    for (const auto& slot : NPCManager::SceneNpc) n += slot ? 1 : 0;
    return n;
}

template <class E>
std::string nameOf(E value) {
    const auto names = enumNames(value);
    const auto i = static_cast<std::size_t>(value);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<int>(value));
}

} // namespace

std::pair<int, int> levelOfNumber(int levelNumber) {
    return {(levelNumber - 1) / 3 + 1, (levelNumber - 1) % 3 + 1};
}

int runBattle(const BattleRunOptions& options) {
    platform::World world;
    // The battle-state holder and level holder normally come from the first scene.
    if (!world.findComponent<OldUIManager>() &&
        !world.instantiate("Prefabs/Managers/GameManagers")) {
        platform::Log::error("battle run: Prefabs/Managers/GameManagers is missing");
        return 1;
    }
    world.step(0.0f); // the managers start: configuration loaded, level holder reset
    GameLevel* holder = world.findComponent<GameLevel>();
    const auto [level, subLevel] = levelOfNumber(options.levelNumber);
    if (!holder) {
        platform::Log::error("battle run: no level holder (GameLevel)");
        return 1;
    }
    holder->EnterSubLevel(level, subLevel);
    if (GameLevel::current_level_id != level || GameLevel::current_sub_level_id != subLevel) {
        platform::Log::error("battle run: level number {} ({}-{}) is not configured",
                             options.levelNumber, level, subLevel);
        return 1;
    }
    BrawnManager::Instance().tempLevelId = options.levelNumber;

    world.loadScene("GameScene");
    world.step(0.0f); // performs the load
    if (world.sceneName() != "GameScene") return 1;

    nlohmann::json live = nlohmann::json::array();
    long nextSample = 1;
    for (long i = 0; i < options.frames; ++i) {
        world.step(options.frameTime);
        if (world.time().time + 1e-6 >= static_cast<double>(nextSample)) {
            live.push_back(liveUnits());
            ++nextSample;
        }
    }

    const SubLevelInfo& info = *GameLevel::current_sub_level_info;
    const NPCManager* director = world.findComponent<NPCManager>();
    const int spawned = director ? (NPCManager::currentWaveNum - 1) * info.npc_num +
                                       director->currentWaveCreatedNpcSum
                                 : 0;
    const nlohmann::json summary = {
        {"mode", "battle"},
        {"scene", world.sceneName()},
        {"level", options.levelNumber},
        {"level_id", level},
        {"sub_level_id", subLevel},
        {"frames", options.frames},
        {"game_time", world.time().time},
        {"wave_num", info.wave_num},
        {"npc_num", info.npc_num},
        {"wave_interval", info.wave_interval},
        {"currentWaveNum", NPCManager::currentWaveNum},
        {"enemyState", nameOf(NPCManager::enemyState)},
        {"spawned", spawned},
        {"currentSceneNpcSum", NPCManager::currentSceneNpcSum},
        {"live_units_per_second", live},
        {"gameState", nameOf(OldUIManager::gameState)},
        {"playerState", nameOf(PlayerManager::playerState)},
        {"playerHP", PlayerManager::playerHP},
        {"currentTank", PlayerManager::currentTank},
        {"entities", world.entityCount()},
    };
    std::cout << summary.dump() << std::endl;
    return 0;
}

} // namespace app
