/*
 * Adds the frame's real duration to the shared clock as each frame starts.
 */
#include "progress/LocalClockDriver.h"

#include "platform/core/World.h"
#include "progress/LocalClock.h"

#include <chrono>

void LocalClockDriver::onFrameStart(platform::World& world) {
    LocalClock::Advance(std::chrono::duration<double>(world.time().realFrameDelta));
}
