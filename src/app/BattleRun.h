#pragma once

#include <cstdint>
#include <utility>

namespace app {

struct BattleRunOptions {
    int levelNumber = 1; // 1..20, as on the level select
    long frames = 600;   // frames after the scene load
    float frameTime = 1.0f / 60.0f;
};

// Level and sub-level of a level number: ((n - 1) div 3) + 1 and ((n - 1) mod 3) + 1.
std::pair<int, int> levelOfNumber(int levelNumber);

// Plays the battle scene "GameScene" headless on the sub-level of a level number and prints a
// one-line JSON summary with the live-unit count sampled every second of game time. Returns 0
// when the battle ran, 1 when the managers, the sub-level or the scene could not be set up.
int runBattle(const BattleRunOptions& options);

} // namespace app
