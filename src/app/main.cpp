#include "app/BattleRun.h"
#include "app/DemoSpinner.h"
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
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <optional>

namespace {

struct Options {
    bool headless = false;
    long frames = 600;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string resources = TANK_RESOURCE_DIR;
    std::string scene;
    int level = 0; // a level number 1..20: play its battle headless
    bool autoplay = false;
    double maxSeconds = 600.0;
    std::string session;
    std::string upgrades; // "start" or "max"; empty: the store's levels as they are
    std::string sweep;    // level numbers to sweep
    int seeds = 1;
    int jobs = 0;
    std::vector<std::string> prefs; // KEY=VALUE
    std::string lang;               // "zh" or "en"; empty: the system language
    bool devKeys = false;
};

std::vector<std::string> readBuildList(platform::World& world) {
    std::vector<std::string> scenes;
    const auto text = world.resources().readText("Scenes/BuildList", {".json"});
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
    if (world.findComponent<OldUIManager>(true)) return;
    if (!world.instantiate("Prefabs/Managers/GameManagers"))
        platform::Log::error("Prefabs/Managers/GameManagers is missing; the scene runs without "
                             "the battle state and level holder");
}

// Sets the build list and asks for the first scene (build position 0, as a launch on the phone,
// unless --scene names another); returns its name.
std::string startScene(platform::World& world, const Options& opt) {
    world.setBuildList(readBuildList(world));
    const std::string scene = !opt.scene.empty()           ? opt.scene
                              : !world.buildList().empty() ? world.buildList()[0]
                                                           : std::string("Demo");
    if (world.buildList().empty() || scene != world.buildList()[0]) ensureManagers(world);
    world.loadScene(scene);
    return scene;
}

int runHeadless(const Options& opt) {
    platform::World world;
    const std::string scene = startScene(world, opt);
    constexpr float kFrame = 1.0f / 60.0f;
    // The first frame performs the load; the rest run the scene.
    for (long i = 0; i <= opt.frames; ++i) world.step(i == 0 ? 0.0f : kFrame);

    long spinnerFrames = 0;
    for (const auto* s : world.findComponents<app::DemoSpinner>(true)) spinnerFrames += s->frames;
    nlohmann::json summary = {{"mode", "headless"},
                              {"scene", world.sceneName()},
                              {"frames", world.time().frameCount},
                              {"game_time", world.time().time},
                              {"entities", world.entityCount()},
                              {"spinner_frames", spinnerFrames}};
    std::cout << summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << std::endl;
    // A launch moves on from its first scene (gate, start screen, menu): any loaded scene is fine.
    (void)scene;
    return world.sceneName().empty() ? 1 : 0;
}

// A session in a world of its own; with --level it starts in that battle.
int runSessionHeadless(const Options& opt, bool maxSecondsGiven) {
    platform::World world;
    if (opt.level > 0) {
        if (!app::prepareBattle(world, opt.level)) return 1;
    } else {
        startScene(world, opt);
    }
    app::SessionRunOptions session;
    session.file = opt.session;
    if (maxSecondsGiven) session.maxSeconds = opt.maxSeconds;
    session.autoplay = opt.autoplay;
    return app::runSession(world, session, std::cout);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Tank game: a single-player 3D tank shooter"};
    Options opt;
    cli.set_version_flag("--version", std::string("tankgame ") + app::gameVersion());
    cli.add_flag("--headless", opt.headless, "Run without a window at a fixed frame time");
    cli.add_option("--frames", opt.frames,
                   "Frames to run (headless: 600 by default; in the window: report the mean frame "
                   "time after that many)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opt.seed, "Seed of the shared random generator");
    cli.add_option("--data-dir", opt.dataDir, "Directory of the saved game store");
    cli.add_option("--resources", opt.resources, "Resource root directory");
    cli.add_option("--scene", opt.scene, "Scene to start in");
    cli.add_option("--level", opt.level, "Play the battle of level number N (1..20) headless")
        ->check(CLI::Range(1, 20));
    cli.add_flag("--autoplay", opt.autoplay, "Let the autopilot drive the tank (with --level)");
    cli.add_option("--max-seconds", opt.maxSeconds,
                   "Game seconds before a battle counts as a timeout; for a session, the real "
                   "seconds it runs at most")
        ->check(CLI::PositiveNumber);
    cli.add_option("--session", opt.session,
                   "Play a session file of timed input, host answers and snapshots");
    cli.add_option("--upgrades", opt.upgrades,
                   "Upgrade levels stored before the battle: start (every attribute at 1) or "
                   "max (every attribute at 15); a sweep uses start by default")
        ->check(CLI::IsMember({"start", "max"}));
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
    cli.add_flag("--dev-keys", opt.devKeys,
                 "Developer keys: R deletes every stored value (coins, levels, settings)");
#if TANK_HAS_DESKTOP
    app::DesktopApp::Options desktop;
    app::DesktopApp::addOptions(cli, desktop);
#endif
    CLI11_PARSE(cli, argc, argv);

    const std::optional<app::UpgradeSetting> upgrades = app::parseUpgradeSetting(opt.upgrades);
    if (cli.count("--sweep")) {
        app::SweepOptions sweep;
        sweep.levels = opt.sweep;
        sweep.seeds = opt.seeds;
        sweep.upgrades = upgrades.value_or(app::UpgradeSetting::start);
        sweep.jobs = opt.jobs;
        sweep.maxSeconds = opt.maxSeconds;
        sweep.resources = opt.resources;
        sweep.command = app::commandLine(argc, argv);
        return app::runSweep(sweep, std::cout);
    }

    if (opt.seed) platform::Random::seed(*opt.seed);
    if (!opt.lang.empty())
        LanguageManager::SetOverride(opt.lang == "zh" ? Language::Chinese : Language::English);
    LanguageManager::devKeys = opt.devKeys;
    platform::Resources::setDefaultRoot(opt.resources);
    std::vector<app::PrefSetting> prefs;
    for (const std::string& text : opt.prefs) prefs.push_back(*app::parsePrefSetting(text));
    const bool scripted = upgrades || !prefs.empty();
    if (scripted && opt.dataDir.empty()) {
        // Storing scripted values would overwrite the player's saved game.
        platform::Log::info("--upgrades or --pref without --data-dir: playing on a store in "
                            "memory, the saved game is left alone");
        platform::PrefsStore::setInstance(platform::PrefsStore::openInMemory());
    } else {
        platform::PrefsStore::useDirectory(
            opt.dataDir.empty() ? platform::PrefsStore::defaultDirectory("tankgame") : opt.dataDir);
    }
    app::applyPrefSettings(prefs);
    if (upgrades && !opt.session.empty()) app::applyUpgradeSetting(*upgrades);
    if (opt.headless && !opt.session.empty())
        return runSessionHeadless(opt, cli.count("--max-seconds") > 0);
    app::BattleRunOptions battle;
    battle.levelNumber = opt.level;
    battle.frames = cli.count("--frames") ? opt.frames : 0;
    battle.maxSeconds = opt.maxSeconds;
    battle.autoplay = opt.autoplay;
    battle.seed = opt.seed.value_or(0);
    battle.upgrades = upgrades;
    if (opt.level > 0 && opt.headless) return app::runBattle(battle);
#if TANK_HAS_DESKTOP
    if (!opt.headless) {
        desktop.frames = cli.count("--frames") ? opt.frames : 0;
        desktop.dataDir = !opt.dataDir.empty() ? opt.dataDir
                          : scripted           ? std::string("(in memory)")
                                               : platform::PrefsStore::defaultDirectory("tankgame");
        desktop.resourceRoot = opt.resources;
        desktop.session = opt.session;
        desktop.autoplay = opt.autoplay;
        if (upgrades) app::applyUpgradeSetting(*upgrades);
        const auto code = app::DesktopApp::run(desktop, [&opt](platform::World& world) {
            if (opt.level <= 0 || app::prepareBattle(world, opt.level)) {
                if (opt.level <= 0) startScene(world, opt);
                return std::string();
            }
            // The menu, and the reason, instead of a battle that cannot be played.
            startScene(world, opt);
            return "Level " + std::to_string(opt.level) +
                   " cannot be played: its configuration did not load";
        });
        if (code) return *code;
        platform::Log::info("no window can be opened here; running headless");
    }
#endif
    if (opt.level > 0) return app::runBattle(battle);
    if (!opt.session.empty()) return runSessionHeadless(opt, cli.count("--max-seconds") > 0);
    return runHeadless(opt);
}
