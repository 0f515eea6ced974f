#pragma once

namespace platform {
class Entity;
}

// The mini-games' shared animations, all on the real clock (the game clock stands still
// while a mini-game is shown).
class PrizeItem {
public:
    // Child 0 of the prize object shrinks to nothing, ready to grow.
    static void Hide(platform::Entity& prize);
    // Child 0 grows to full size in 0.3 s, then rocks to 20 degrees and back without end.
    static void Grow(platform::Entity& prize);
    // A close button bounces in to full size.
    static void PopIn(platform::Entity& button, float seconds);
};
