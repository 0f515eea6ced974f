#pragma once

#include <functional>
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
};

// The session's scripted host and input are installed first, and its hostauto lines of time 0
// applied, so the game's first commands reach a host that answers them; then `start` asks for
// the first scene (false: it could not, exit code 1). Returns the exit code: 0, 1, or 2 when
// the session file cannot be read.
int runSession(platform::World& world, const SessionRunOptions& options, std::ostream& out,
               const std::function<bool(platform::World&)>& start);

} // namespace app
