#pragma once

namespace platform {
class World;
}

// Who stops the game clock over a battle: the pause dialog and the two reward mini-games.
// Several can be up at once (a bag opens, then the window loses focus and the pause dialog
// comes), so none sets the time scale on its own: each asks for the scale all of them give
// together whenever it shows or hides.
class ClockStop {
public:
    // 0 while a clock-stopping panel is shown and not on its way out, else 1.
    static void Apply(platform::World& world);
    static bool Held();
};
