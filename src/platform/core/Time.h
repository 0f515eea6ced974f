#pragma once

#include <cstdint>

namespace platform {

// The clocks of one world. Game time and frame time follow the time scale; real time does not.
// Inside a physics step, deltaTime() is the fixed step.
struct Time {
    // Frame times are floats summed into a double clock, so a wait of exactly n frames can fall
    // short by a few ulps; deadlines this close count as reached.
    static constexpr double kDeadlineSlack = 1e-5;
    bool reached(double deadline) const { return time + kDeadlineSlack >= deadline; }
    bool realReached(double deadline) const { return realTime + kDeadlineSlack >= deadline; }

    double time = 0.0;       // game seconds since the world began
    double realTime = 0.0;   // real seconds since the world began
    float frameDelta = 0.0f; // scaled seconds of the current frame
    float realFrameDelta = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    int maxStepsPerFrame = 10; // physics steps beyond this are dropped, not carried over
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;

    float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDelta; }
    float unscaledDeltaTime() const { return realFrameDelta; }
};

} // namespace platform
