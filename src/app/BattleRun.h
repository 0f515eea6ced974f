#pragma once

#include "app/UpgradeSetting.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace platform {
class World;
}

namespace app {

struct BattleRunOptions {
    int levelNumber = 1;     // 1..20, as on the level select
    long frames = 0;         // frames after the scene load; 0: until the result or maxSeconds
    double maxSeconds = 600; // game seconds before the run counts as a timeout
    bool autoplay = false;   // the autopilot drives the joystick
    std::uint64_t seed = 0;  // reported only; the caller seeds the generator
    // Stored before the battle is set up; none leaves the store's upgrade levels as they are.
    std::optional<UpgradeSetting> upgrades;
    float frameTime = 1.0f / 60.0f;
};

// Prepares a world for a battle: the surviving managers, the sub-level of the level number
// and a request for "GameScene". False (logged) when any of it cannot be set up.
[[nodiscard]] bool prepareBattle(platform::World& world, int levelNumber);

// Level and sub-level of a level number: ((n - 1) div 3) + 1 and ((n - 1) mod 3) + 1.
std::pair<int, int> levelOfNumber(int levelNumber);

// From now on every battle scene "GameScene" of the world (the current one included) gets an
// autopilot driving the tank through the on-screen joystick.
void autoplayEveryBattle(platform::World& world);

// Plays the battle scene "GameScene" headless on the sub-level of a level number until the
// battle state shows a win or a loss (or a frame or time limit), and prints a one-line JSON
// summary: result, waves, kills, coins, hp, the tank's attribute levels, the live-unit count
// sampled every second of game time, game and wall seconds and a hash of the final battle state.
// Returns 0 for every result, 1 when the battle cannot be set up.
int runBattle(const BattleRunOptions& options);

} // namespace app
