#pragma once

// What the battle under way has earned, for the win panel: units destroyed and coins collected
// since the battle scene started. Plain statics like the rest of the battle state; the
// battle's summary line and its state hash do not read them.
class BattleTally {
public:
    // A new battle: nothing destroyed yet, the wallet holding `coins`.
    static void Begin(int coins);
    static void Kill() { ++kills; }
    // Coins earned: the wallet's growth since the start (never negative, so coins spent in
    // the shop mid-battle do not show as a loss).
    static int CoinsEarned(int coinsNow);
    // Stars for a victory from the tank's life left: 3 from two thirds up, 2 from one third,
    // else 1 (a win always earns one).
    static int Stars(float hp, float maxHp);
    static void ResetStatics();

    static int kills;
    static int coinsAtStart;
};
