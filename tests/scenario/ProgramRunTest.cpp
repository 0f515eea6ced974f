#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the game program with arguments in a fresh data directory; stdout lines, exit code.
struct ProgramRun {
    std::vector<std::string> lines;
    int status = -1;
};

ProgramRun runGame(const std::string& args) {
    char dirTemplate[] = "/tmp/tankgame-scenario-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    ProgramRun run;
    if (!dir) return run;
    const std::string cmd = std::string(TANK_GAME_BINARY) + " --headless --resources " +
                            TANK_RESOURCE_DIR + " --data-dir " + dir + " " + args + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::string current;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) {
        current += buf.data();
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            run.lines.push_back(current);
            current.clear();
        }
    }
    run.status = pclose(pipe);
    std::filesystem::remove_all(dir);
    return run;
}

nlohmann::json lastJson(const ProgramRun& run) {
    if (run.lines.empty()) return nullptr;
    return nlohmann::json::parse(run.lines.back(), nullptr, false);
}

TEST(ProgramRunTest, TheSameSeedGivesTheSameBattle) {
    const std::string args = "--level 2 --autoplay --seed 11 --max-seconds 40";
    const ProgramRun a = runGame(args);
    const ProgramRun b = runGame(args);
    ASSERT_EQ(a.status, 0);
    const nlohmann::json ja = lastJson(a), jb = lastJson(b);
    ASSERT_TRUE(ja.is_object()) << (a.lines.empty() ? "" : a.lines.back());
    for (const char* key : {"level", "level_id", "sub_level_id", "result", "waves", "wave_num",
                            "kills", "coins", "hp", "sim_seconds", "frames", "seed", "state_hash"})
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

} // namespace
