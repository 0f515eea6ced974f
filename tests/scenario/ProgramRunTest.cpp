#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgramRunTest, TheSameSeedGivesTheSameBattle) {
    const std::string args = "--level 2 --autoplay --seed 11 --max-seconds 40";
    const ProgramRun a = runGame(args);
    const ProgramRun b = runGame(args);
    ASSERT_EQ(a.status, 0);
    const nlohmann::json ja = lastJson(a), jb = lastJson(b);
    ASSERT_TRUE(ja.is_object()) << (a.lines.empty() ? "" : a.lines.back());
    for (const char* key :
         {"level", "level_id", "sub_level_id", "result", "waves", "wave_num", "kills", "coins",
          "hp", "sim_seconds", "wall_seconds", "frames", "seed", "state_hash"})
        EXPECT_TRUE(ja.contains(key)) << key;
    EXPECT_EQ(ja["level_id"], 1);
    EXPECT_EQ(ja["sub_level_id"], 2);
    EXPECT_EQ(ja["state_hash"], jb["state_hash"]);
    EXPECT_EQ(ja["frames"], jb["frames"]);
}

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

TEST(ProgramRunTest, AMissingSessionFileIsAnError) {
    const ProgramRun run = runGame("--session /nonexistent/session.jsonl");
    EXPECT_NE(run.status, 0);
}

TEST(ProgramRunTest, UpgradesWithoutADataDirectoryLeaveTheSavedGameAlone) {
    TempDir home;
    ASSERT_FALSE(home.path.empty());
    const ProgramRun run = runCommand("XDG_DATA_HOME=" + home.path + " " + TANK_GAME_BINARY +
                                      " --headless --resources " + TANK_RESOURCE_DIR +
                                      " --level 1 --frames 10 --upgrades max");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(lastJson(run)["attribute_levels"], nlohmann::json({15, 15, 15, 15, 15, 15}));
    EXPECT_TRUE(std::filesystem::is_empty(home.path)) << "nothing was written to the data home";
}

} // namespace
