#pragma once

#include "platform/desktop/DesktopShell.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class World;
}

namespace platform::desktop {

// The game in a window, and the frame loop that drives it: SDL events, one world step on
// the real frame time (a fixed 1/60 s when taking a screenshot or measuring), the scene and
// UI with the shell's overlay in the same pass, swap, then the frame cap when vsync is off.
// A frame that would show exactly the picture on screen is neither drawn nor swapped (a
// screen that does not change costs next to nothing); the loop then waits out the frame. It sets up
// the world's desktop services: the GL text measurer for the UI, the SDL2_mixer audio backend
// (muted while the window is out of focus), the window's input (with recording and replay), and it
// keeps the program's settings in $XDG_CONFIG_HOME/<app>/settings.json and the log in
// $XDG_STATE_HOME/<app>/<app>.log.
//
// Keys of its own: F11 and Alt+Enter toggle desktop fullscreen, M mutes (both rebindable
// in the settings, and both still reach the game and a recording); Escape goes to the shell
// first, and a press the shell takes is the game's neither down nor up.
class DesktopLoop {
public:
    struct Options {
        std::string app = "tankgame"; // names the settings and log directories
        std::string title = "Tank";
        std::string version;    // the log file's first line: "<app> <version>"
        std::string screenshot; // a PNG at game time `at`, then exit
        double at = 2.0;
        bool atRealTime = false; // `at` on the real clock (a paused game's game time stands still)
        std::string record;      // input session file to write
        // Fields of the recording's first line (program version, seed, level or scene); the
        // loop adds the screen size.
        nlohmann::json recordStart = nlohmann::json::object();
        std::string session; // input session file to replay
        std::string size;    // "WxH" for this run; empty: the saved size
        bool fullscreen = false;
        bool noVsync = false;
        int maxFps = -1;                // -1: from the settings
        long frames = 0;                // 0: until closed; else report the mean frame time and exit
        std::string dataDir;            // printed at start with the other directories
        std::string focusSprite;        // sliced picture around the focused button; empty: a frame
        std::ostream* report = nullptr; // the timing line; null: standard output
        std::string
            frameLog; // with `frames`: one CSV row of phase times per frame, written at exit
    };
    struct Hooks {
        // Sets up the world's scenes (and anything else of the game) once services exist.
        std::function<void(World&)> start;
        // The shell, made once the world has its services (it may install a host).
        std::function<std::unique_ptr<DesktopShell>(World&)> shell;
        // Once the first frame is on screen.
        std::function<void()> firstFrame;
    };

    // The exit code; nullopt when no window can be opened (no display), so the caller may
    // run without one. A screenshot that cannot be taken is an error (1), not nullopt.
    [[nodiscard]] static std::optional<int> run(const Options& options, const Hooks& hooks);

private:
    struct State;

    DesktopLoop(const Options& options, const Hooks& hooks);
    ~DesktopLoop();

    // Window set-up: the settings, the replayed session's screen size, SDL and the window.
    // False when there is no window; `result` then holds what run returns.
    bool openWindow(std::optional<int>& result);
    // Gamepads and their mappings, once the first frame is shown.
    void openGamepads();
    // The world and its desktop services, the shell, then the game's start.
    void setUpWorld();
    void setUpAudio();
    void setUpInput();
    // The world set up and the clocks started; then frames until one returns false; then
    // the reports and the tear-down, which give the exit code.
    void begin();
    bool frame();
    int end();
    // One frame, in this order; each returns false once the loop should end.
    bool handleEvents();
    bool stepWorld();
    // Whether the frame was drawn (and wants a swap).
    bool draw();
    bool takeScreenshot();
    void pace(std::uint64_t frameStart, bool drawn);
    bool measure(std::uint64_t frameStart, std::uint64_t workEnd);
    void reportTiming();
    void writeFrameLog();
    void tearDown();

    const Options& o_;
    const Hooks& hooks_;
    std::unique_ptr<State> s_;
};

} // namespace platform::desktop
