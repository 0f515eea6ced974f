#include "battle/BattleTally.h"
#include "platform/core/StaticState.h"

#include <algorithm>

TANK_STATIC_STATE(BattleTally, kills, 0);
TANK_STATIC_STATE(BattleTally, coinsAtStart, 0);

void BattleTally::Begin(int coins) {
    kills = 0;
    coinsAtStart = coins;
}

int BattleTally::CoinsEarned(int coinsNow) { return std::max(0, coinsNow - coinsAtStart); }

int BattleTally::Stars(float hp, float maxHp) {
    if (!(maxHp > 0.0f)) return 1;
    const float left = std::clamp(hp / maxHp, 0.0f, 1.0f);
    if (left >= 2.0f / 3.0f) return 3;
    if (left >= 1.0f / 3.0f) return 2;
    return 1;
}

void BattleTally::ResetStatics() { platform::StaticStates::reset("BattleTally"); }
