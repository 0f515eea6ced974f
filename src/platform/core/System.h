#pragma once

namespace platform {

class World;

// An engine service stepped by the world at fixed points of the frame (physics, tweens, audio,
// input). Services are created on first use through World::service<T>().
class System {
public:
    virtual ~System() = default;
    // Before anything else in a frame, after outside messages.
    virtual void onFrameStart(World&) {}
    // Once per physics step, after the components' fixedUpdate.
    virtual void onFixedStep(World&, float /*dt*/) {}
    // After the late step: tweens and other per-frame animation.
    virtual void onLateFrame(World&) {}
    // After end-of-frame destruction.
    virtual void onFrameEnd(World&) {}
    // Between frames, outside World::step: makes room ahead of need (see World::growAhead).
    virtual void growAhead() {}
    // Order among services in each phase, lower first.
    virtual int order() const { return 0; }
};

} // namespace platform
