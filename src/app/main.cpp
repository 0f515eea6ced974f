#include "app/BattleRun.h"
#include "app/Campaign.h"
#include "app/GameVersion.h"
#include "app/PrefSetting.h"
#include "app/SessionRunner.h"
#include "app/Sweep.h"
#include "app/UpgradeSetting.h"
#if TANK_HAS_DESKTOP
#include "app/DesktopApp.h"
#endif
#include "battle/OldUIManager.h"
#include "language/LanguageManager.h"
#include "platform/core/JsonText.h"
#include "platform/core/World.h"
#include "platform/input/SessionScript.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "progress/LocalClock.h"
#include "progress/LocalClockDriver.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

namespace {

// The command line's values, with their defaults. An empty text or level 0 means not given. Where
// a default looks like a real choice, as with frames and maxSeconds, main asks the parser whether
// the option was present.
struct Options {
    bool headless = false;
    long frames = 600;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string resources; // empty: found beside the executable
    std::string logLevel = "info";
    std::string scene;
    int level = 0; // a level number 1..20: play its battle headless
    bool autoplay = false;
    double maxSeconds = 600.0;
    std::string session;
    std::string upgrades; // "start", "max" or a level; empty: the store's levels as they are
    std::string sweep;    // level numbers to sweep
    int seeds = 1;
    int jobs = 0;
    std::string lang; // "zh" or "en"; empty: the system language
    bool devKeys = false;
    std::vector<std::string> prefs; // KEY=VALUE
    std::string clock;              // ISO 8601; empty: the real time
    bool campaign = false;
    int maxBattles = app::CampaignOptions{}.maxBattles;
};

// A missing list gives an empty result without a message, a list that is not an array is logged,
// and entries that are not strings are dropped. Callers see an empty vector in the first two
// cases.
std::vector<std::string> readBuildList(const platform::Resources& resources) {
    std::vector<std::string> scenes;
    const auto text = resources.readText("Scenes/BuildList", {".json"});
    if (!text) return scenes;
    std::string why = "not an array";
    const auto j = platform::JsonText::parse(*text, true, &why);
    if (!j.is_array()) {
        platform::Log::error("Scenes/BuildList: expected an array of scene names ({})", why);
        return scenes;
    }
    for (const auto& s : j)
        if (s.is_string()) scenes.push_back(s.get<std::string>());
    return scenes;
}

// A start in a scene other than the first needs the managers the first scene carries.
void ensureManagers(platform::World& world) {
    // OldUIManager stands for the whole set of managers: if it is found, no second set is created.
    if (world.findComponent<OldUIManager>(true)) return;
    if (!world.instantiate("Prefabs/Managers/GameManagers"))
        platform::Log::error("Prefabs/Managers/GameManagers is missing; the scene runs without "
                             "the battle state and level holder");
}

// Sets the build list and asks for the first scene: --scene, else build position 0 (the
// privacy gate), as a launch on the phone. False (logged) when there is neither.
bool startScene(platform::World& world, const Options& opt) {
    // The list has to be set first, since the default scene below is read back from the world.
    world.setBuildList(readBuildList(world.resources()));
    const std::string scene = !opt.scene.empty()           ? opt.scene
                              : !world.buildList().empty() ? world.buildList()[0]
                                                           : std::string();
    if (scene.empty()) {
        platform::Log::error("no start scene: the build list names none and --scene is not given");
        return false;
    }
    if (scene != world.buildList().front()) ensureManagers(world);
    world.loadScene(scene);
    return true;
}

// The world's first scene: the battle of --level, else the start scene. This world moves the
// game's local clock on.
bool startWorld(platform::World& world, const Options& opt) {
    world.service<LocalClockDriver>();
    if (opt.autoplay) app::autoplayEveryBattle(world);
    // A level takes precedence over a scene, so with both given the battle is prepared and
    // startScene is not called.
    return opt.level > 0 ? app::prepareBattle(world, opt.level) : startScene(world, opt);
}

// A scene stepped for --frames fixed frames.
int runHeadless(const Options& opt) {
    platform::World world;
    if (!startWorld(world, opt)) return 1;
    // With the default of 600 frames the loop makes 601 steps: one of zero length and 600 of 1/60
    // s, ten seconds in all.
    constexpr float kFrame = 1.0f / 60.0f;
    // The first frame performs the load; the rest run the scene.
    for (long i = 0; i <= opt.frames; ++i) world.step(i == 0 ? 0.0f : kFrame);
    nlohmann::json summary = {{"mode", "headless"},
                              {"scene", world.sceneName()},
                              {"frames", world.time().frameCount},
                              {"game_time", world.time().time},
                              {"entities", world.entityCount()}};
    // The replace handler substitutes invalid UTF-8 in a scene name, where dump would otherwise
    // throw.
    std::cout << summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << std::endl;
    // A launch moves on from its first scene (gate, start screen, menu): any loaded scene will do.
    return (opt.scene.empty() ? !world.sceneName().empty() : world.sceneName() == opt.scene) ? 0
                                                                                             : 1;
}

// A session in a world of its own; with --level it starts in that battle. The session's host
// is in place before the first scene is asked for, so it hears the game's first commands.
int runSessionHeadless(const Options& opt, bool maxSecondsGiven) {
    platform::World world;
    app::SessionRunOptions session;
    session.file = opt.session;
    // Passed on only when typed. The default of 600 would otherwise end the run at a fixed time
    // and switch off the rule that stops it some seconds after the last line.
    if (maxSecondsGiven) session.maxSeconds = opt.maxSeconds;
    return app::runSession(world, session, std::cout,
                           [&opt](platform::World& w) { return startWorld(w, opt); });
}

// A session that begins with a recording's start line replays on its own: its seed and its
// level or scene hold unless the command line names them.
void applySessionStart(Options& opt, bool seedGiven) {
    const auto script = platform::SessionScript::load(opt.session);
    if (!script) return; // the runner reports it
    for (const platform::SessionLine& line : script->lines()) {
        if (line.t > 0.0) break;
        if (line.kind != platform::SessionKind::Start) continue;
        if (!line.version.empty() && line.version != app::gameVersion())
            platform::Log::warn("session {} was recorded by version {}; this is {}", opt.session,
                                line.version, app::gameVersion());
        if (!seedGiven && line.seed) opt.seed = line.seed;
        if (opt.clock.empty() && !line.clock.empty()) {
            if (LocalClock::FromIso8601(line.clock))
                opt.clock = line.clock;
            else
                platform::Log::error("session {}: clock '{}' is no date and time from 1970 "
                                     "to 2261; the clock starts at the real time",
                                     opt.session, line.clock);
        }
        opt.autoplay = opt.autoplay || line.autoplay;
        if (opt.level == 0 && opt.scene.empty()) {
            if (line.level && *line.level >= 1 && *line.level <= 20)
                opt.level = *line.level;
            else if (line.level)
                platform::Log::error("session {}: level {} is not 1..20; ignored", opt.session,
                                     *line.level);
            else
                opt.scene = line.scene;
        }
        return;
    }
}

// Headless runs play on a store in memory unless --data-dir names one, so tools and tests
// never touch the player's saved game; the window keeps the player's store.
void openStore(const Options& opt, bool headless, bool upgrades) {
    // A named directory wins over everything else, so a headless run given --data-dir does write
    // to that store. The last parameter is true for values from --pref as well as for --upgrades.
    if (!opt.dataDir.empty()) {
        platform::PrefsStore::useDirectory(opt.dataDir);
    } else if (headless || upgrades) {
        if (upgrades && !headless)
            platform::Log::info(
                "--upgrades or --pref without --data-dir: playing on a store in memory, "
                "the saved game is left alone");
        platform::PrefsStore::setInstance(platform::PrefsStore::openInMemory());
    } else {
        platform::PrefsStore::useDirectory(platform::PrefsStore::defaultDirectory("tankgame"));
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Tank game: a single-player 3D tank shooter"};
    Options opt;
    cli.set_version_flag("--version", std::string("tankgame ") + app::gameVersion());
    // Wide enough for the longest option with its checks, so that every description stands
    // apart from its option (the man page is made from this text).
    cli.get_formatter()->column_width(50);
    cli.add_flag("--headless", opt.headless, "Run without a window at a fixed frame time");
    cli.add_option("--frames", opt.frames,
                   "Frames to run (headless: 600 by default; in the window: report the mean frame "
                   "time after that many)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opt.seed, "Seed of the shared random generator");
    cli.add_option("--data-dir", opt.dataDir, "Directory of the saved game store");
    cli.add_option("--resources", opt.resources,
                   "Resource root directory (default: share/tankgame beside the program's "
                   "bin folder, else the build tree's resources)");
    cli.add_option("--log-level", opt.logLevel,
                   "Lowest level of the lines printed and written to the log file")
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    cli.add_option("--scene", opt.scene, "Scene to start in");
    cli.add_option("--level", opt.level,
                   "Start in the battle of level number N (1..20); with no start scene, 1")
        ->check(CLI::Range(1, 20));
    cli.add_flag("--autoplay", opt.autoplay,
                 "Let the autopilot drive the tank in every battle (sessions and the window too)");
    cli.add_option("--max-seconds", opt.maxSeconds,
                   "Game seconds before a battle counts as a timeout; for a session, the real "
                   "seconds it runs at most")
        ->check(CLI::PositiveNumber);
    cli.add_option("--session", opt.session,
                   "Play a session file of timed input, host answers and snapshots");
    cli.add_option("--upgrades", opt.upgrades,
                   "Upgrade levels stored before the battle: start (every attribute at 1), "
                   "max (every attribute at 15) or a level 0..15 for every attribute; a sweep "
                   "uses start by default")
        ->check([](const std::string& text) {
            return app::parseUpgradeSetting(text) ? std::string()
                                                  : "expected start, max or a level 0..15";
        });
    cli.add_option("--sweep", opt.sweep,
                   "Play headless autopilot battles of these level numbers (\"1-20\", "
                   "\"1,5,10\") in child processes and print a table of the results");
    cli.add_option("--seeds", opt.seeds, "Sweep: seeds 1..K per level")->check(CLI::PositiveNumber);
    cli.add_option("--pref", opt.prefs,
                   "Store KEY=VALUE in the prefs store before the first frame (repeatable; a whole "
                   "number, a number with a decimal point, or else text); without --data-dir the "
                   "saved game is left alone")
        ->check([](const std::string& text) {
            return app::parsePrefSetting(text) ? std::string() : "expected KEY=VALUE";
        });
    cli.add_option("--jobs", opt.jobs, "Sweep: battles at a time (default: one per core)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--lang", opt.lang, "Language of the texts: zh or en (default: the system's)")
        ->check(CLI::IsMember({"zh", "en"}));
    cli.add_option("--clock", opt.clock,
                   "Local date and time the game starts at, ISO 8601 (2025-06-01T08:00:00, with Z "
                   "or +02:00 for another zone; default: now); it runs on with the game's real "
                   "seconds, and a session's clock lines move it")
        ->check([](const std::string& text) {
            return LocalClock::FromIso8601(text)
                       ? std::string()
                       : "expected an ISO 8601 date and time from 1970 to 2261 such as "
                         "2025-06-01T08:00:00";
        });
    cli.add_flag("--dev-keys", opt.devKeys,
                 "Developer keys: R deletes every stored value (coins, levels, settings)");
    auto* campaign = cli.add_flag(
        "--campaign", opt.campaign,
        "Play a fresh installation headless from the launch on, menus by clicks and battles by "
        "the autopilot, until level 20 is won; one JSON line per battle and a summary (its own "
        "data folder unless --data-dir is given)");
    cli.add_option("--max-battles", opt.maxBattles, "Campaign: battles before it gives up")
        ->check(CLI::PositiveNumber)
        ->needs(campaign);
    campaign->excludes("--session")->excludes("--sweep");
#if TANK_HAS_DESKTOP
    app::DesktopApp::Options desktop;
    app::DesktopApp::addOptions(cli, desktop);
#endif
    CLI11_PARSE(cli, argc, argv);
    platform::Log::setLevel(
        platform::logLevelFromName(opt.logLevel).value_or(platform::LogLevel::Info));

    if (opt.resources.empty()) {
        const std::filesystem::path exe = platform::Resources::runningExecutable();
        const auto found = platform::Resources::locateRoot(exe, "tankgame");
        if (!found) {
            std::string tried;
            for (const auto& root : platform::Resources::candidateRoots(exe, "tankgame"))
                tried += (tried.empty() ? "" : ", ") + root.string();
            platform::Log::error("no resources beside the program (looked in {}); name them "
                                 "with --resources DIR",
                                 tried);
            return 2;
        }
        opt.resources = found->string();
    }
    platform::Resources::setDefaultRoot(opt.resources);
    if (!opt.session.empty()) applySessionStart(opt, opt.seed.has_value());
    // Until the launch scenes exist, a run that names no start plays the first battle.
    if (opt.level == 0 && opt.scene.empty() &&
        readBuildList(platform::Resources(opt.resources)).size() < 2)
        opt.level = 1;

    const std::optional<app::UpgradeSetting> upgrades = app::parseUpgradeSetting(opt.upgrades);
    if (cli.count("--sweep")) {
        app::SweepOptions sweep;
        sweep.levels = opt.sweep;
        sweep.seeds = opt.seeds;
        sweep.upgrades = upgrades.value_or(app::UpgradeSetting::start());
        sweep.jobs = opt.jobs;
        sweep.maxSeconds = opt.maxSeconds;
        sweep.resources = opt.resources;
        sweep.command = app::commandLine(argc, argv);
        return app::runSweep(sweep, std::cout);
    }

    if (opt.seed) platform::Random::seed(*opt.seed);
    LocalClock::Start(opt.clock.empty() ? std::nullopt : LocalClock::FromIso8601(opt.clock));
    if (!opt.lang.empty())
        LanguageManager::SetOverride(opt.lang == "zh" ? Language::Chinese : Language::English);
    LanguageManager::devKeys = opt.devKeys;
    const bool maxSecondsGiven = cli.count("--max-seconds") > 0;
    if (opt.campaign) {
        app::CampaignOptions run;
        run.seed = opt.seed.value_or(1);
        run.maxBattles = opt.maxBattles;
        if (maxSecondsGiven) run.battleSeconds = opt.maxSeconds;
        run.dataDir = opt.dataDir;
        if (!opt.clock.empty()) run.clock = LocalClock::FromIso8601(opt.clock);
        // A campaign's hundreds of battles log thousands of lines; its own come at warn.
        if (!cli.count("--log-level")) platform::Log::setLevel(platform::LogLevel::Warn);
        return app::runCampaign(run, std::cout,
                                [&opt](platform::World& world) { return startWorld(world, opt); });
    }
    // Every run is seeded with a number it can print, so that any run can be replayed.
    if (!opt.seed) {
        opt.seed = std::random_device{}();
        platform::Random::seed(*opt.seed);
    }
    std::vector<app::PrefSetting> prefs;
    for (const std::string& text : opt.prefs) prefs.push_back(*app::parsePrefSetting(text));
    // Scripted values go to a store in memory unless --data-dir names one.
    const bool scripted = upgrades.has_value() || !prefs.empty();
    app::BattleRunOptions battle;
    battle.levelNumber = opt.level;
    battle.frames = cli.count("--frames") ? opt.frames : 0;
    battle.maxSeconds = opt.maxSeconds;
    battle.autoplay = opt.autoplay;
    battle.seed = *opt.seed;
    battle.upgrades = upgrades;
#if TANK_HAS_DESKTOP
    if (!opt.headless) {
        openStore(opt, false, scripted);
        app::applyPrefSettings(prefs);
        desktop.frames = cli.count("--frames") ? opt.frames : 0;
        desktop.dataDir = !opt.dataDir.empty() ? opt.dataDir
                          : scripted           ? std::string("(in memory)")
                                               : platform::PrefsStore::defaultDirectory("tankgame");
        desktop.resourceRoot = opt.resources;
        desktop.session = opt.session;
        if (!desktop.record.empty()) {
            // The clock too: the sign-in days depend on the date, not only on the time played.
            desktop.recordStart = {{"version", app::gameVersion()},
                                   {"seed", *opt.seed},
                                   {"autoplay", opt.autoplay},
                                   {"clock", LocalClock::ToText(LocalClock::Now())}};
            if (opt.level > 0)
                desktop.recordStart["level"] = opt.level;
            else
                desktop.recordStart["scene"] = opt.scene;
        }
        if (upgrades) app::applyUpgradeSetting(*upgrades);
        const auto code = app::DesktopApp::run(desktop, [&opt](platform::World& world) {
            if (startWorld(world, opt)) return std::string();
            // Said on screen, instead of a battle that cannot be played.
            return opt.level > 0 ? "Level " + std::to_string(opt.level) +
                                       " cannot be played: its configuration did not load"
                                 : std::string("The game's first scene cannot be loaded");
        });
        if (code) return *code;
        platform::Log::info("no window can be opened here; running headless");
    }
#endif
    openStore(opt, true, scripted);
    app::applyPrefSettings(prefs);
    if (upgrades && !opt.session.empty()) app::applyUpgradeSetting(*upgrades);
    if (!opt.session.empty()) return runSessionHeadless(opt, maxSecondsGiven);
    if (opt.level > 0) return app::runBattle(battle);
    return runHeadless(opt);
}
