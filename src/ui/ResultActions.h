#pragma once

namespace platform {
class World;
}

// Restart and home, the same on both result panels.
class ResultActions {
public:
    // One stamina for a replay of the same sub-level; without stamina the stamina dialog opens
    // and nothing is loaded. The time scale is 1 afterwards either way.
    static void Restart(platform::World& world);
    // Free: loads the home-loading scene.
    static void GoHome(platform::World& world);
};
