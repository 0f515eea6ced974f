#include "app/DesktopApp.h"

#include "app/GameVersion.h"
#include "app/HostOverlay.h"
#include "app/SessionRunner.h"
#include "host/SimulatedHost.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopLoop.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/PageHost.h"
#endif

#include <CLI/CLI.hpp>

namespace app {

void DesktopApp::addOptions(CLI::App& cli, Options& o) {
    cli.add_option("--screenshot", o.screenshot,
                   "Save a PNG of the window at --at game seconds, then exit");
    cli.add_option("--at", o.at, "Game time of the screenshot, seconds")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--at-real", o.atRealTime,
                 "Count --at in real seconds (for a screenshot of a paused game)");
    cli.add_option("--record", o.record, "Write the window's input to a session file");
    // A headless session runner may own the option already; the window then replays the same.
    if (!cli.get_option_no_throw("--session"))
        cli.add_option("--session", o.session, "Replay an input session file in the window");
    cli.add_option("--host-dir", o.hostDir,
                   "Folder of the simulated host: Slot<n>.png pictures, Policy.txt, Channel.json");
    cli.add_option("--host-config", o.hostConfig, "Channel options JSON of the simulated host");
    cli.add_option("--video-seconds", o.videoSeconds, "Length of a simulated rewarded video")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--operate-chance", o.operateChance,
                   "Chance that the simulated host answers an operate request with an offer")
        ->check(CLI::Range(0.0f, 1.0f));
    cli.add_flag("--host-reports", o.hostReports,
                 "Show the game's ad reports to the simulated host as toasts (they are logged "
                 "in any case)");
    cli.add_option("--size", o.size, "Window size for this run, WxH (e.g. 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen");
    cli.add_flag("--no-vsync", o.noVsync, "Draw without waiting for the display");
    cli.add_option("--max-fps", o.maxFps, "Frame cap when vsync is off (0: none)")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--frame-log", o.frameLog,
                   "With --frames: write each frame's phase times (events, step, draw, swap, "
                   "finish) to this CSV file");
}

namespace {
constexpr float kFirstLaunchQuietSeconds = 60.0f;
} // namespace

std::optional<int> DesktopApp::run(const Options& o,
                                   const std::function<std::string(platform::World&)>& startScene) {
    platform::desktop::DesktopLoop::Options lo;
    lo.app = "tankgame";
    lo.title = "坦克大战 Tank";
    lo.version = app::gameVersion();
    lo.screenshot = o.screenshot;
    lo.at = o.at;
    lo.atRealTime = o.atRealTime;
    lo.record = o.record;
    lo.recordStart = o.recordStart;
    lo.session = o.session;
    lo.size = o.size;
    lo.fullscreen = o.fullscreen;
    lo.noVsync = o.noVsync;
    lo.maxFps = o.maxFps;
    lo.frames = o.frames;
    lo.frameLog = o.frameLog;
    lo.dataDir = o.dataDir;
    lo.focusSprite = "Textures/UI/FocusRing";

    platform::desktop::DesktopLoop::Hooks hooks;
    SimulatedHost* simulated = nullptr; // made by the shell hook, which runs before start
    hooks.start = [&startScene, &simulated](platform::World& world) {
        installClickSkipTest();
        // A first launch (the menu has never set up the wallet) meets the menu before any
        // offer by chance: a lucky bag at once, over a screen never seen, tells nothing.
        if (simulated && platform::PrefsStore::instance().getInt("FirstTestValue") == 0)
            simulated->setQuietSeconds(kFirstLaunchQuietSeconds);
        const std::string notice = startScene(world);
        // Said once, where the player looks: otherwise the progress seems to be lost.
        const std::string& why = platform::PrefsStore::instance().fallbackReason();
        for (const std::string& line :
             {notice, why.empty() ? why : "Progress is not saved this run: " + why}) {
            if (line.empty()) continue;
            if (simulated)
                simulated->notice(line);
#ifdef __EMSCRIPTEN__
            else
                platform::web::pageNotice(line);
#endif
        }
    };
    hooks.shell = [&o, &simulated](
                      platform::World& world) -> std::unique_ptr<platform::desktop::DesktopShell> {
#ifdef __EMSCRIPTEN__
        // A page that brings a host object (a host app's web view, our host page) answers
        // the game itself and shows its own video, toasts and policy.
        if (platform::web::pageHostPresent()) {
            platform::Log::info("host: the page's host object answers the game");
            world.service<platform::Host>().setTransport(platform::web::makePageHostTransport());
            return std::make_unique<HostOverlay>(nullptr, world);
        }
#endif
        const std::filesystem::path dir = o.hostDir.empty()
                                              ? std::filesystem::path(o.resourceRoot) / "Host"
                                              : std::filesystem::path(o.hostDir);
        SimulatedHost::Config config = SimulatedHost::Config::load(
            dir, o.hostConfig.empty() ? dir / "Channel.json" : std::filesystem::path(o.hostConfig));
        config.videoSeconds = o.videoSeconds;
        // An offer stops the game clock until the player answers it, so a screenshot at a game
        // time, a measured run or a replayed session would wait on a coin toss; they get offers
        // only when asked (or through a session's hostauto line).
        const bool scripted = !o.screenshot.empty() || o.frames > 0 || !o.session.empty();
        config.operateChance = o.operateChance.value_or(scripted ? 0.0f : 0.3f);
        config.showReports = o.hostReports;
        platform::Host& host = world.service<platform::Host>();
        auto owned = std::make_unique<SimulatedHost>(host, std::move(config));
        SimulatedHost& ref = *owned;
        simulated = &ref;
        host.setTransport(std::move(owned));
        return std::make_unique<HostOverlay>(&ref, world);
    };
    return platform::desktop::DesktopLoop::run(lo, hooks);
}

} // namespace app
