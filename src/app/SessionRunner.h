#pragma once

#include <iosfwd>
#include <string>

namespace platform {
class World;
}

namespace app {

// Plays a session file headless: input lines drive the input service, host lines the scripted
// host, snapshot lines print one JSON line each to out. Runs at a fixed real frame time until
// a quit line, or until maxSecondsAfterLast of real time have passed after the last line.
// A positive maxSeconds replaces that: the run ends at that real time, whatever lines remain.
struct SessionRunOptions {
    std::string file;
    double maxSecondsAfterLast = 5.0;
    double maxSeconds = 0.0;
    float frameSeconds = 1.0f / 60.0f;
    bool autoplay = false; // the autopilot drives the joystick in every battle scene
};

// Session clicks by name pass by the elements of panels that are hiding (headless and in the
// window).
void installClickSkipTest();

// The world must already have its first scene requested. Returns the exit code: 0, or 2
// when the session file cannot be read.
int runSession(platform::World& world, const SessionRunOptions& options, std::ostream& out);

} // namespace app
