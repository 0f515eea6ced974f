#include "app/BattleRun.h"

#include "app/Snapshot.h"
#include "audio/BKMusic.h"
#include "battle/GameLevel.h"
#include "battle/LevelConfig.h"
#include "battle/OldUIManager.h"
#include "enemies/NPCManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"
#include "scenes/Autopilot.h"
#include "scenes/BattleOutcome.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

namespace app {

namespace {

// Freed places stay in the list as empty slots, so its size would count too many.
int liveUnits() {
    int n = 0;
    for (const auto& slot : NPCManager::SceneNpc) n += slot ? 1 : 0;
    return n;
}

// FNV-1a, 64 bits, as hex: stable across runs and machines for the same text.
std::string hashText(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Effects the audio player started, by clip, and the copies it silenced for newer ones.
nlohmann::json soundTotals(bool cut) {
    nlohmann::json out = nlohmann::json::object();
    if (const BKMusic* music = BKMusic::Instance())
        for (const BKMusic::ClipCount& c : music->PlayedCounts())
            if (const int n = cut ? c.cut : c.played; n > 0) out[c.clip] = n;
    // Clips with a zero count are left out, and without an audio player the result is an empty
    // object, not null.
    return out;
}

} // namespace

// Number 5 gives 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2, so 2-2; number 20 gives 7-2. Numbers start at 1:
// for 0 the remainder is negative and the sub-level would be 0.
std::pair<int, int> levelOfNumber(int levelNumber) {
    return {(levelNumber - 1) / 3 + 1, (levelNumber - 1) % 3 + 1};
}

bool prepareBattle(platform::World& world, int levelNumber) {
    // The battle-state holder, level holder, audio player and language manager normally come
    // from the first scene.
    const bool skippedStart = !world.findComponent<OldUIManager>();
    // The prefab is instantiated only when no battle-state holder exists, so a world that came
    // through the first scene does not get a second set of managers.
    if (skippedStart && !world.instantiate("Prefabs/Managers/GameManagers")) {
        platform::Log::error("battle run: Prefabs/Managers/GameManagers is missing");
        return false;
    }
    world.step(0.0f); // the managers start: configuration loaded, level holder reset
    // The start scene starts the music; a battle started directly does it in its place.
    if (BKMusic* music = BKMusic::Instance(); music && skippedStart) music->PlayMusic("Sounds/BGM");
    GameLevel* holder = world.findComponent<GameLevel>();
    const auto [level, subLevel] = levelOfNumber(levelNumber);
    if (!holder) {
        platform::Log::error("battle run: no level holder (GameLevel)");
        return false;
    }
    // A sub-level whose configuration did not load has no waves: played, it would count as won.
    if (!LevelConfig::Instance().getSubLevel(level, subLevel)) {
        platform::Log::error("battle run: level number {} ({}-{}) cannot be played: its "
                             "configuration did not load (see Config/Levels.xml above)",
                             levelNumber, level, subLevel);
        return false;
    }
    holder->EnterSubLevel(level, subLevel);
    // The outcome of entering is read back from the static ids: if they do not match the request,
    // the scene is not loaded with another sub-level's waves.
    if (GameLevel::current_level_id != level || GameLevel::current_sub_level_id != subLevel) {
        platform::Log::error("battle run: level number {} ({}-{}) is not configured", levelNumber,
                             level, subLevel);
        return false;
    }
    // Tells the wallet which level number is being played; the campaign reads it back for its
    // battle lines.
    BrawnManager::Instance().tempLevelId = levelNumber;
    world.loadScene("GameScene");
    return true;
}

void autoplayEveryBattle(platform::World& world) {
    // Looks for an existing autopilot first, so a scene never ends up with two driving the same
    // joystick.
    auto attach = [&world] {
        if (!world.findComponent<Autopilot>())
            world.createEntity("Autopilot").addComponent<Autopilot>();
    };
    if (world.sceneName() == "GameScene") attach();
    // Scene loads replace every scene entity, so each battle gets an autopilot of its own.
    world.onSceneLoaded(platform::RefBase{}, [attach](const std::string& scene) {
        if (scene == "GameScene") attach();
    });
}

int runBattle(const BattleRunOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    // Must come before the world is built, so that the managers start with the chosen upgrade
    // levels already stored.
    if (options.upgrades) applyUpgradeSetting(*options.upgrades);
    platform::World world;
    if (!prepareBattle(world, options.levelNumber)) return 1;
    const auto [level, subLevel] = levelOfNumber(options.levelNumber);
    world.step(0.0f); // performs the load
    if (world.sceneName() != "GameScene") return 1;
    if (options.autoplay) world.createEntity("Autopilot").addComponent<Autopilot>();
    // Taken after the load, so the earnings reported are those of the battle alone.
    const int coinsBefore = BrawnManager::Instance().Coins();

    nlohmann::json live = nlohmann::json::array();
    long nextSample = 1;
    long frames = 0;
    std::string result = "timeout";
    // The battle's own CPU time, set-up left out: what the real-time ratio is measured on.
    const std::clock_t cpuStart = std::clock();
    for (;;) {
        // A positive frame count replaces the time limit altogether; a win or loss still ends the
        // run earlier. When either limit is hit first, the result stays "timeout".
        if (options.frames > 0 && frames >= options.frames) break;
        if (options.frames == 0 && world.time().time >= options.maxSeconds) break;
        world.step(options.frameTime);
        ++frames;
        // Game time is a sum of small steps and may land just under a whole second; the tolerance
        // keeps the sample on the intended frame. At 1/60 s a frame, the first sample falls after
        // frame 60.
        if (world.time().time + 1e-6 >= static_cast<double>(nextSample)) {
            live.push_back(liveUnits());
            ++nextSample;
        }
        if (const auto outcome = BattleOutcome::Current(); outcome != BattleOutcome::Result::none) {
            result = BattleOutcome::Name(outcome);
            break;
        }
    }

    // Relies on prepareBattle having entered a configured sub-level; the pointer is not checked
    // again here.
    const SubLevelInfo& info = *GameLevel::current_sub_level_info;
    const NPCManager* director = world.findComponent<NPCManager>();
    // Earlier waves count in full, the current one by what it has created so far: in wave 3 with
    // 10 units a wave and 4 created, 2 * 10 + 4 = 24.
    const int spawned = director ? (NPCManager::currentWaveNum - 1) * info.npc_num +
                                       director->currentWaveCreatedNpcSum
                                 : 0;
    const nlohmann::json state = Snapshot::take(world, "final");
    // Only these three sections enter the hash, so a change elsewhere in the snapshot leaves it
    // alone. Invalid UTF-8 is replaced, since a strict dump would throw.
    const std::string battleState =
        state["battle"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        state["player"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        state["enemies"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const PlayerAttribute& attributes = UserData::Instance().player_attribute;
    nlohmann::json attributeLevels = nlohmann::json::array();
    for (int id = 0; id < PlayerAttribute::kAttributeCount; ++id)
        attributeLevels.push_back(attributes.getAttributeLevelByPropId(id));
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // Measured from the start of the function, so unlike the CPU time it includes the set-up.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Kills are the units spawned less those still alive: 24 spawned with 5 alive gives 19. The
    // floor of 0 covers scenes where more units are alive than were counted as spawned.
    const nlohmann::json summary = {
        {"mode", "battle"},
        {"scene", world.sceneName()},
        {"level", options.levelNumber},
        {"level_id", level},
        {"sub_level_id", subLevel},
        {"result", result},
        {"waves", NPCManager::currentWaveNum},
        {"kills", std::max(0, spawned - liveUnits())},
        {"coins", BrawnManager::Instance().Coins()},
        {"coins_earned", BrawnManager::Instance().Coins() - coinsBefore},
        {"hp", PlayerManager::playerHP},
        {"upgrades", options.upgrades ? nlohmann::json(upgradeSettingName(*options.upgrades))
                                      : nlohmann::json(nullptr)},
        {"attribute_levels", attributeLevels},
        {"sim_seconds", world.time().time},
        {"wall_seconds", wall},
        {"cpu_seconds", cpu},
        {"seed", options.seed},
        {"state_hash", hashText(battleState)},
        {"frames", frames},
        {"wave_num", info.wave_num},
        {"npc_num", info.npc_num},
        {"wave_interval", info.wave_interval},
        {"currentWaveNum", NPCManager::currentWaveNum},
        {"enemyState", platform::enumName(NPCManager::enemyState)},
        {"spawned", spawned},
        {"currentSceneNpcSum", NPCManager::currentSceneNpcSum},
        {"live_units_per_second", live},
        {"gameState", platform::enumName(OldUIManager::gameState)},
        {"playerState", platform::enumName(PlayerManager::playerState)},
        {"playerHP", PlayerManager::playerHP},
        {"currentTank", PlayerManager::currentTank},
        {"autoplay", options.autoplay},
        {"entities", world.entityCount()},
        {"sounds", soundTotals(false)},
        {"sounds_cut", soundTotals(true)},
    };
    std::cout << summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << std::endl;
    return 0;
}

} // namespace app
