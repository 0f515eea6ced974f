#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both runs get their own empty data directory, so nothing saved by the first can influence the
// second. Equal state hashes and frame counts must then come from the seed and the arguments.
TEST(ProgramRunTest, TheSameSeedGivesTheSameBattle) {
    const std::string args = "--level 2 --autoplay --seed 11 --max-seconds 40";
    const ProgramRun a = runGame(args);
    const ProgramRun b = runGame(args);
    ASSERT_EQ(a.status, 0);
    const nlohmann::json ja = lastJson(a), jb = lastJson(b);
    // If the last line isn't an object, the test stops here and shows that line, since the lookups
    // below need an object.
    ASSERT_TRUE(ja.is_object()) << (a.lines.empty() ? "" : a.lines.back());
    for (const char* key :
         {"level", "level_id", "sub_level_id", "result", "waves", "wave_num", "kills", "coins",
          "hp", "sim_seconds", "wall_seconds", "frames", "seed", "state_hash"})
        EXPECT_TRUE(ja.contains(key)) << key;
    // The single level number on the command line is reported as a pair: --level 2 is sub-level 2
    // of level 1.
    EXPECT_EQ(ja["level_id"], 1);
    EXPECT_EQ(ja["sub_level_id"], 2);
    EXPECT_EQ(ja["state_hash"], jb["state_hash"]);
    EXPECT_EQ(ja["frames"], jb["frames"]);
}

TEST(ProgramRunTest, ABattleWithoutASeedPrintsTheSeedThatReplaysIt) {
    const std::string args = "--level 1 --autoplay --max-seconds 15";
    const ProgramRun drawn = runGame(args);
    ASSERT_EQ(drawn.status, 0);
    const nlohmann::json first = lastJson(drawn);
    ASSERT_TRUE(first.is_object()) << (drawn.lines.empty() ? "" : drawn.lines.back());
    ASSERT_TRUE(first["seed"].is_number_unsigned());
    const std::uint64_t seed = first["seed"];
    const nlohmann::json again = lastJson(runGame(args + " --seed " + std::to_string(seed)));
    EXPECT_EQ(again["seed"], seed);
    EXPECT_EQ(again["state_hash"], first["state_hash"]);
}

// The session moves the tank by its stick and has no autoplay, so the change in position comes
// from scripted input.
TEST(ProgramRunTest, ASessionPrintsASnapshotPerLineWithTheFixedKeys) {
    const ProgramRun run =
        runGame("--level 1 --seed 3 --session " + std::string(TANK_TEST_FIXTURES) +
                "/sessions/battle_start.jsonl");
    ASSERT_EQ(run.status, 0);
    std::vector<nlohmann::json> snaps;
    for (const std::string& line : run.lines) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("snapshot")) snaps.push_back(j);
    }
    ASSERT_EQ(snaps.size(), 2u);
    // The key list is checked on both snapshots, so a key that is written only in some states of
    // the game fails as well.
    for (const auto& s : snaps)
        for (const char* key :
             {"t", "game_time", "frame", "time_scale", "scene", "battle", "player", "enemies",
              "pickups", "wallet", "user", "prefs", "panels", "host_calls", "log"})
            EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(snaps[0]["snapshot"], "start");
    EXPECT_EQ(snaps[0]["scene"], "GameScene");
    // The stick drove the tank to the right between the two snapshots.
    EXPECT_GT(snaps[1]["player"]["position"][0].get<double>(),
              snaps[0]["player"]["position"][0].get<double>() + 5.0);
    EXPECT_EQ(snaps[1]["host_calls"][0][0], "onReqOperate");
}

// With --level 1 the session starts in the first battle (without it, at the privacy gate);
// --autoplay drives it; the session's host hears the game's first command; the pickups on the
// field are listed.
TEST(ProgramRunTest, AnAutoplayedSessionDrivesAndListsTheHostsFirstCallsAndThePickups) {
    const ProgramRun run =
        runGame("--level 1 --autoplay --seed 3 --session " + std::string(TANK_TEST_FIXTURES) +
                "/sessions/autoplay_pickups.jsonl");
    ASSERT_EQ(run.status, 0);
    const std::vector<nlohmann::json> snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0]["scene"], "GameScene");
    ASSERT_FALSE(snaps[0]["host_calls"].empty());
    EXPECT_EQ(snaps[0]["host_calls"][0][0], "onReady");
    // These are references into snaps, which has to stay unchanged while they are in use.
    const auto& start = snaps[0]["player"]["position"];
    const auto& later = snaps[1]["player"]["position"];
    // Distance is taken over axes 0 and 2 alone, so movement along axis 1 doesn't count. The
    // direction doesn't matter either, since the autopilot may go any way.
    const double moved = std::hypot(later[0].get<double>() - start[0].get<double>(),
                                    later[2].get<double>() - start[2].get<double>());
    EXPECT_GT(moved, 5.0) << "the autopilot drove the tank";
    const auto& pickups = snaps[1]["pickups"];
    // Without this stop an empty list would let the loop below pass without having checked a
    // single pickup.
    ASSERT_FALSE(pickups.empty()) << "30 s of an autoplayed battle leave coins on the field";
    for (const auto& p : pickups) {
        EXPECT_TRUE(p["type"].is_string()) << p;
        EXPECT_EQ(p["position"].size(), 3u) << p;
        EXPECT_TRUE(p["state"].is_string()) << p;
    }
}

TEST(ProgramRunTest, AMissingSessionFileIsAnError) {
    const ProgramRun run = runGame("--session /nonexistent/session.jsonl");
    EXPECT_NE(run.status, 0);
}

// Headless runs without --data-dir play on a store in memory: the saved game is never touched.
TEST(ProgramRunTest, HeadlessRunsWithoutADataDirectoryLeaveTheSavedGameAlone) {
    // The last entry joins string literals at compile time, so TANK_TEST_FIXTURES must expand to a
    // literal. The three cases cover stored upgrades, a longer battle and a session.
    for (const char* args :
         {"--level 1 --frames 10 --upgrades max", "--level 1 --frames 600 --autoplay",
          "--session " TANK_TEST_FIXTURES "/sessions/battle_start.jsonl"}) {
        TempDir home;
        ASSERT_FALSE(home.path.empty());
        // runGame can't be used here because it always passes --data-dir. The variable set in
        // front of the command holds for that one process and points its data home at the empty
        // directory, where a stray write would show.
        const ProgramRun run = runCommand("XDG_DATA_HOME=" + home.path + " " + TANK_GAME_BINARY +
                                          " --headless " + args);
        ASSERT_EQ(run.status, 0) << args;
        EXPECT_TRUE(std::filesystem::is_empty(home.path))
            << args << ": nothing was written to the data home";
    }
}

TEST(ProgramRunTest, UpgradesApplyOnTheStoreInMemory) {
    // With no data directory given, the upgrades have to be written to and read back from the
    // store in memory within one run.
    const ProgramRun run = runCommand(std::string(TANK_GAME_BINARY) +
                                      " --headless --level 1 --frames 10 --upgrades max");
    ASSERT_EQ(run.status, 0);
    // One entry per attribute: six of them, each at 15, the level that max stands for.
    EXPECT_EQ(lastJson(run)["attribute_levels"], nlohmann::json({15, 15, 15, 15, 15, 15}));
}

// With no start scene in the build list, a run that names none plays the level 1 battle.
// With no start named, a run launches as on the phone: the privacy gate hands over to the
// start screen.
TEST(ProgramRunTest, NoStartNamedLaunchesThroughThePrivacyGate) {
    // Neither a level, a scene nor a session is named, which is what selects the normal launch.
    // Thirty frames are enough to get past the gate, and the summary must name the scene reached
    // by then.
    const ProgramRun run = runCommand(std::string(TANK_GAME_BINARY) + " --headless --frames 30");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json result = lastJson(run);
    EXPECT_EQ(result["mode"], "headless");
    EXPECT_EQ(result["scene"], "StartScene");
}

// Info by default; --log-level lowers or raises it.
TEST(ProgramRunTest, TheLogLevelChoosesTheLinesPrinted) {
    // Each case pairs the arguments with whether debug and info lines are expected; the empty
    // string leaves the default level in force.
    struct Case {
        const char* level;
        bool debugLines;
        bool infoLines;
    };
    // The cases step through the default, a lower and a higher threshold: info without debug,
    // both, then neither.
    for (const Case c : {Case{"", false, true}, Case{"--log-level debug", true, true},
                         Case{"--log-level warn", false, false}}) {
        const ProgramRun run =
            runCommand("(" + std::string(TANK_GAME_BINARY) + " " + c.level +
                       " --headless --level 1 --autoplay --seed 3 --frames 900 2>&1)");
        ASSERT_EQ(run.status, 0) << c.level;
        bool debug = false, info = false;
        // One line of a kind is enough to set its flag, and the flags must match in both
        // directions, so an unexpected line fails just as a lacking one does.
        for (const std::string& line : run.lines) {
            debug = debug || line.starts_with("[debug]");
            info = info || line.starts_with("[info]");
        }
        EXPECT_EQ(debug, c.debugLines) << c.level;
        EXPECT_EQ(info, c.infoLines) << c.level;
    }
}

// An installation into a prefix runs from any working directory, finding its resources
// under <prefix>/share/tankgame.
TEST(ProgramRunTest, AnInstalledGamePlaysABattleFromAnotherDirectory) {
    TempDir prefix;
    ASSERT_FALSE(prefix.path.empty());
    // The install step is run as a command of its own and has to succeed before files are looked
    // for. It needs a finished build in TANK_BUILD_DIR.
    const ProgramRun install = runCommand("cmake --install " + std::string(TANK_BUILD_DIR) +
                                          " --prefix " + prefix.path + " >/dev/null");
    ASSERT_EQ(install.status, 0);
    for (const char* file :
         {"bin/tankgame", "share/tankgame/Scenes/BuildList.json",
          "share/applications/tankgame.desktop", "share/icons/hicolor/256x256/apps/tankgame.png",
          "share/man/man6/tankgame.6"})
        EXPECT_TRUE(std::filesystem::exists(prefix.path + "/" + file)) << file;
    // Moving to / rules out finding resources relative to the build or source directory, and no
    // --resources is passed, so the installed copy has to locate its own.
    const ProgramRun run =
        runCommand("cd / && " + prefix.path +
                   "/bin/tankgame --headless --level 1 --autoplay --seed 2 --max-seconds 30");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json result = lastJson(run);
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result["scene"], "GameScene");
    EXPECT_GT(result["frames"].get<long>(), 0);
}

} // namespace

namespace {

// The name alone isn't enough: a panel can be listed while inactive, and then it doesn't count as
// shown.
bool panelShown(const nlohmann::json& snap, const std::string& type) {
    for (const auto& p : snap["panels"])
        if (p["name"] == type && p["active"] == true) return true;
    return false;
}

// Both method and argument have to match exactly. An empty text here means a call whose argument
// is empty, not any argument.
bool hostCalled(const nlohmann::json& snap, const std::string& method, const std::string& text) {
    for (const auto& c : snap["host_calls"])
        if (c[0] == method && c[1] == text) return true;
    return false;
}

// The player's way through a battle and back, by clicks on named buttons.
TEST(ProgramRunTest, AWonBattleLeadsOnToTheNextLevelAndPauseLeadsHome) {
    // The stored values set the scene: one level count of 1 and 5 brawns, which the later checks
    // expect to become 2 and 4. Maximum upgrades and a fixed seed help the autopilot win the same
    // way each time.
    const ProgramRun run =
        runGame("--level 1 --autoplay --upgrades max --seed 3 --pref TestLevels=1 "
                "--pref TestBrawns=5 --pref FirstTestValue=1 --session " +
                std::string(TANK_TEST_FIXTURES) + "/sessions/round_trip.jsonl");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 7u);
    const auto& battle = snaps[0];
    EXPECT_EQ(battle["gameState"], "run");
    EXPECT_EQ(battle["labels"]["Canvas/GamePanel/Form/Status/waver/Number"], "Waver1/3");
    EXPECT_TRUE(panelShown(battle, "GamePanel"));

    const auto& won = snaps[1];
    EXPECT_EQ(won["gameState"], "GameWin");
    EXPECT_TRUE(panelShown(won, "WinPanel"));
    EXPECT_EQ(won["wallet"]["Levels"], 2) << "level 2 unlocked";
    EXPECT_EQ(won["labels"]["Canvas/WinPanel/Form/Frame/Content/nextBtn/Label"], "Next level");

    const auto& loading = snaps[2];
    EXPECT_EQ(loading["scene"], "LoadScene");
    // Going on to the next level costs one brawn, 5 - 1 = 4, and it is already taken while the
    // loading scene is up.
    EXPECT_EQ(loading["wallet"]["Brawns"], 4);
    EXPECT_EQ(loading["wallet"]["tempLevelId"], 2);
    EXPECT_TRUE(panelShown(loading, "LoadPanel"));

    const auto& level2 = snaps[3];
    EXPECT_EQ(level2["scene"], "GameScene");
    // Sub-level 2 of level 1 is the level 2 that tempLevelId named during loading.
    EXPECT_EQ(level2["battle"]["current_level_id"], 1);
    EXPECT_EQ(level2["battle"]["current_sub_level_id"], 2);
    EXPECT_FALSE(panelShown(level2, "WinPanel"));

    const auto& paused = snaps[4];
    // Pausing sets the time scale to 0. The next snapshot expects it back at 1 in the scene that
    // leads home; if it stayed at 0, game time would stand still after leaving the battle.
    EXPECT_EQ(paused["time_scale"], 0.0);
    EXPECT_TRUE(panelShown(paused, "PausePanel"));
    EXPECT_TRUE(hostCalled(paused, "TestADInterstitial", ""));

    EXPECT_EQ(snaps[5]["scene"], "LoadHomeScene");
    EXPECT_EQ(snaps[5]["time_scale"], 1.0);
    const auto& home = snaps[6];
    EXPECT_EQ(home["scene"], "MainScene");
    EXPECT_EQ(home["gameState"], "GameMenu");
    // Outside a battle the key is still there but holds null, so readers must test for that before
    // looking inside.
    EXPECT_EQ(home["battle"], nullptr);
    EXPECT_EQ(home["wallet"]["Brawns"], 4) << "home is free";
    // The search runs through the log of each snapshot and looks for the text anywhere in a line,
    // so a single such entry at any stage fails the test.
    for (const auto& snap : snaps)
        for (const auto& line : snap["log"])
            EXPECT_EQ(line.get<std::string>().find("click:"), std::string::npos) << line;
}

// --pref stores typed values before the first frame; a launch passes the privacy gate and the
// start screen and ends in the menu.
// A fresh installation played by clicking, from the launch chain to a battle and back, with
// the clock moved by a session line.
TEST(ProgramRunTest, ALaunchLeadsThroughTheMenuToABattleAndBackByClicking) {
    // No --level and no stored values are given, so the run begins with the launch chain and the
    // defaults of a new installation. The fixed clock makes the refill time below predictable.
    const ProgramRun run =
        runGame("--autoplay --seed 3 --clock "
                "2025-06-01T12:00:00Z --session " +
                std::string(TANK_TEST_FIXTURES) + "/sessions/menu_round_trip.jsonl");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 7u);
    const std::string menu = "Canvas/MainPanel/Form/";
    const auto& first = snaps[0];
    EXPECT_EQ(first["scene"], "MainScene");
    EXPECT_EQ(first["labels"][menu + "TopBar/brawnBtn/Number"], "10/10");
    // The countdown label exists only while brawns are short of the limit: absent here at 10/10,
    // present at 9/10 after one battle.
    EXPECT_FALSE(first["labels"].contains(menu + "TopBar/brawnsTime"));
    EXPECT_EQ(first["wallet"]["Levels"], 1);
    EXPECT_EQ(first["prefs"]["TankUpgradeNum3"], 1);
    EXPECT_FALSE(first["labels"].contains(menu + "Corner/moveBtn/Caption")) << "no more games";
    EXPECT_TRUE(first["labels"].contains(menu + "Corner/privacyBtn/Caption"));
    EXPECT_TRUE(panelShown(snaps[1], "LevelPanel"));
    EXPECT_EQ(snaps[2]["scene"], "LoadScene");
    // Entering the level took one brawn, 10 - 1 = 9, before the battle scene is loaded.
    EXPECT_EQ(snaps[2]["wallet"]["Brawns"], 9);
    EXPECT_EQ(snaps[3]["gameState"], "GameWin");
    const auto& home = snaps[4];
    EXPECT_EQ(home["scene"], "MainScene");
    EXPECT_EQ(home["wallet"]["Levels"], 2);
    EXPECT_EQ(home["labels"][menu + "TopBar/brawnBtn/Number"], "9/10");
    EXPECT_TRUE(home["labels"].contains(menu + "TopBar/brawnsTime"));
    const auto& refilled = snaps[5];
    EXPECT_EQ(refilled["labels"][menu + "TopBar/brawnBtn/Number"], "10/10");
    // The time is 7 minutes and 9 seconds after the clock given on the command line, and is stored
    // as text with its UTC offset.
    EXPECT_EQ(refilled["wallet"]["GetBrawnsTime"], "2025-06-01 12:07:09 +0000")
        << "the new reference is the clock's now";
    // The count had reached 2 by winning; the step to 3 comes with a video request instead of
    // another battle.
    const auto& unlocked = snaps[6];
    EXPECT_EQ(unlocked["wallet"]["Levels"], 3);
    EXPECT_TRUE(hostCalled(unlocked, "TestADShowVideo", "unLock"));
}

// A recording replays at the date it was played on unless the command line names another.
TEST(ProgramRunTest, ASessionsStartLineSetsTheClock) {
    TempDir dir;
    const std::string session = dir.path + "/recorded.jsonl";
    {
        std::FILE* f = std::fopen(session.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"t": 0, "do": "start", "scene": "MainScene", "clock": "2030-06-15T12:00:00Z"}
{"t": 1, "do": "snapshot", "label": "later"}
{"t": 1, "do": "quit"}
)",
                   f);
        std::fclose(f);
    }
    auto clockOf = [](const ProgramRun& run) {
        const auto snaps = snapshots(run);
        return snaps.size() == 1 ? snaps[0]["clock"].get<std::string>() : std::string();
    };
    // Noon UTC falls on the 15th or the 16th in every zone.
    EXPECT_EQ(clockOf(runGame("--session " + session)).substr(0, 9), "2030-06-1");
    EXPECT_EQ(clockOf(runGame("--clock 2031-01-10T12:00:00Z --session " + session)).substr(0, 9),
              "2031-01-1");
}

TEST(ProgramRunTest, PrefsAreStoredBeforeALaunchThatEndsInTheMenu) {
    TempDir dir;
    const std::string session = dir.path + "/launch.jsonl";
    {
        // The file is written inside the temporary directory and must be closed before the game
        // starts, or its buffered lines might not be on disk yet.
        std::FILE* f = std::fopen(session.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"t": 0, "do": "snapshot", "label": "first"}
{"t": 5, "do": "snapshot", "label": "menu"}
)",
                   f);
        std::fclose(f);
    }
    // The type is taken from the text: 7 and 0.5 are stored as numbers, while hello and 1.2.3,
    // which is no number as a whole, stay strings. A JSON string never equals a number, so storing
    // "7" as text would fail below.
    const ProgramRun run = runGame("--pref Whole=7 --pref Part=0.5 --pref Text=hello "
                                   "--pref Odd=1.2.3 --session " +
                                   session);
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 2u);
    const auto& prefs = snaps[0]["prefs"];
    EXPECT_EQ(prefs["Whole"], 7);
    EXPECT_EQ(prefs["Part"], 0.5);
    EXPECT_EQ(prefs["Text"], "hello");
    EXPECT_EQ(prefs["Odd"], "1.2.3");
    EXPECT_EQ(snaps[1]["scene"], "MainScene");
    // A fresh installation's first menu.
    EXPECT_EQ(snaps[1]["labels"]["Canvas/MainPanel/Form/TopBar/brawnBtn/Number"], "10/10");

    // An argument without an equals sign has no value to store, and the run must end with an error
    // rather than ignore it.
    EXPECT_NE(runGame("--pref NoEquals --session " + session).status, 0);
}

} // namespace

// A snapshot's buttons say where a finger lands on each control; a plain touch there (what a
// browser test sends) presses it as a click would.
TEST(ProgramRunTest, ATouchWhereASnapshotPlacesAButtonPressesIt) {
    TempDir dir;
    const std::string look = dir.path + "/look.jsonl";
    std::ofstream(look) << R"({"t": 0, "do": "screen", "w": 540, "h": 960}
{"t": 7, "do": "snapshot", "label": "menu"}
)";
    const auto menu = snapshots(runGame("--session " + look));
    ASSERT_EQ(menu.size(), 1u);
    ASSERT_EQ(menu[0]["scene"], "MainScene");
    const nlohmann::json& at =
        menu[0]["buttons"].value("Canvas/MainPanel/Form/Play/playBtn", nlohmann::json());
    ASSERT_TRUE(at.is_array()) << menu[0]["buttons"].dump();
    const float x = at[0], y = at[1];
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 540.0f);
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 960.0f);
    EXPECT_FALSE(menu[0]["buttons"].contains("Canvas/MainPanel/Form/TopBar/brawnBtn/Number"))
        << "a label is no button";

    const std::string press = dir.path + "/press.jsonl";
    std::ofstream(press) << R"({"t": 0, "do": "screen", "w": 540, "h": 960}
{"t": 7, "do": "touch", "phase": "down", "id": 3, "x": )"
                         << x << R"(, "y": )" << y << R"(}
{"t": 7.1, "do": "touch", "phase": "up", "id": 3, "x": )"
                         << x << R"(, "y": )" << y << R"(}
{"t": 8, "do": "snapshot", "label": "map"}
)";
    const auto map = snapshots(runGame("--session " + press));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_TRUE(panelShown(map[0], "LevelPanel"));
}
