#pragma once

namespace platform {

class Input;
class World;

// Where a world's input comes from (a script for headless runs, a window on the desktop).
// Polled once at the start of every frame, before the input state is updated.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Feeds the events due by now (world.time().realTime) into input.
    virtual void poll(World& world, Input& input) = 0;
};

} // namespace platform
