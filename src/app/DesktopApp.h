#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}
namespace platform {
class World;
}

namespace app {

// The desktop front end of the game: the window's command-line options, and the window run
// with the simulated host answering the game's commands and drawn over it.
class DesktopApp {
public:
    struct Options {
        std::string screenshot;
        double at = 2.0;
        bool atRealTime = false;
        std::string record;
        nlohmann::json recordStart = nlohmann::json::object(); // the recording's start line
        std::string session;
        std::string hostDir;    // pictures and policy text of the simulated host
        std::string hostConfig; // channel options JSON; default <hostDir>/Channel.json
        float videoSeconds = 5.0f;
        std::optional<float> operateChance; // unset: 0.3, or 0 for scripted runs
        bool hostReports = false;           // the game's ad reports as toasts too
        std::string size;
        bool fullscreen = false;
        bool noVsync = false;
        int maxFps = -1;
        long frames = 0;
        std::string frameLog;
        std::string dataDir;
        std::string resourceRoot;
    };

    static void addOptions(CLI::App& cli, Options& options);

    // The exit code; nullopt when no window can be opened here, so the caller can run
    // headless instead. `startScene` sets up the world's scenes and loads the first; what it
    // returns (if anything) is shown to the player as a toast.
    [[nodiscard]] static std::optional<int>
    run(const Options& options, const std::function<std::string(platform::World&)>& startScene);
};

} // namespace app
