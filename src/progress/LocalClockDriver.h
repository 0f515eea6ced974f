#pragma once

#include "platform/core/System.h"

namespace platform {
class World;
}

// Moves the game's local clock (LocalClock) on with the world's real, unscaled frame time, so
// that a paused game still refills and a headless run at a fixed frame time counts its own
// seconds rather than the machine's. One world drives the clock: the one that runs the game.
class LocalClockDriver : public platform::System {
public:
    explicit LocalClockDriver(platform::World&) {}
    void onFrameStart(platform::World& world) override;
    // Before the host's answers and the session's lines of the frame: they see this frame's time.
    int order() const override { return -2000; }
};
