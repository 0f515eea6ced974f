/*
 * Runs the game as a separate process in campaign mode and judges it by exit status, printed lines
 * and what remains on disk. campaignCommand builds the command, runCommand executes it, and the
 * output is parsed as one JSON object per battle followed by a summary. Each test points TMPDIR at
 * its own empty folder, so whatever the program leaves there can be seen.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The TMPDIR assignment in front of the command applies to that one process and leaves the test's
// own environment alone.
std::string campaignCommand(const std::string& tmp, const std::string& args) {
    return "TMPDIR=" + tmp + " " + TANK_GAME_BINARY + " --resources " + TANK_RESOURCE_DIR +
           " --campaign " + args;
}

// Parsing runs without exceptions: a line that is not JSON becomes a discarded value in its place,
// so the count still matches the output and an is_object check catches it.
std::vector<nlohmann::json> jsonLines(const ProgramRun& run) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : run.lines)
        out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

// A short campaign from the launch: the fresh installation's first start, the menus clicked
// through to the highest unlocked level, one line per battle and a summary, the same for the
// same seed, and no data folder left behind.
TEST(CampaignTest, AShortCampaignPlaysFromTheLaunchAndPrintsItsBattlesAndASummary) {
    TempDir tmp;
    const std::string args = "--seed 2 --max-battles 2";
    const ProgramRun run = runCommand(campaignCommand(tmp.path, args));
    EXPECT_EQ(run.status, 0);
    const auto lines = jsonLines(run);
    // Two battles and the summary. This is an ASSERT because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& battle : {lines[0], lines[1]}) {
        ASSERT_TRUE(battle.is_object());
        EXPECT_TRUE(battle["result"] == "win" || battle["result"] == "lose") << battle["result"];
        for (const char* key : {"coins", "coins_earned", "brawns", "levels", "videos"})
            EXPECT_TRUE(battle[key].is_number_integer()) << key;
        EXPECT_EQ(battle["upgrade_levels"].size(), 6u);
        EXPECT_GT(battle["sim_seconds"].get<double>(), 0.0);
    }
    const auto& first = lines[0];
    EXPECT_EQ(first["battle"], 1);
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["upgrade_levels"], nlohmann::json(std::vector<int>(6, 1)))
        << "the first start stores every attribute at 1";
    EXPECT_EQ(first["brawns"], 9) << "10 at the first start, one for the battle";
    // A win unlocks level 2, while a loss leaves level 1 the highest; the second battle must then
    // be played on that level.
    EXPECT_EQ(first["levels"], first["result"] == "win" ? 2 : 1);
    EXPECT_EQ(lines[1]["battle"], 2);
    EXPECT_EQ(lines[1]["level"], first["levels"]) << "the highest unlocked level comes next";

    const auto& summary = lines[2];
    EXPECT_EQ(summary["campaign"], "stopped");
    EXPECT_NE(summary["gave_up"].get<std::string>().find("--max-battles 2"), std::string::npos);
    EXPECT_EQ(summary["seed"], 2);
    EXPECT_EQ(summary["battles"], 2);
    // Each battle ends in exactly one of the three ways, so the counts add up to the number of
    // battles.
    EXPECT_EQ(summary["wins"].get<int>() + summary["losses"].get<int>() +
                  summary["timeouts"].get<int>(),
              2);
    // Null stands for not reached: starting at level 1, two wins could unlock level 3 at the most.
    EXPECT_TRUE(summary["battles_to_level_20"].is_null());
    EXPECT_EQ(summary["videos"], 0);
    // The books must balance: with no coins at the start, earned minus spent is what is left, and
    // that is also the balance reported after the last battle.
    EXPECT_EQ(summary["coins_earned"].get<int>() - summary["coins_spent"].get<int>(),
              summary["coins"].get<int>());
    EXPECT_EQ(summary["coins"], lines[1]["coins"]);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path)) << "the campaign's data folder is gone";

    // The same folder can serve again because the first run left it empty. Comparing all the lines
    // means that nothing printed may depend on wall time or on the folder's name.
    EXPECT_EQ(runCommand(campaignCommand(tmp.path, args)).lines, run.lines) << "deterministic";
}

// Out of stamina in the menu, it watches a stamina video and plays on; a named data folder is
// played and kept.
TEST(CampaignTest, WithoutStaminaItWatchesAVideoInANamedDataFolder) {
    TempDir tmp;
    const std::string data = tmp.path + "/data";
    // This one-frame run only prepares the saved game. Its preferences stay in the data folder,
    // where the campaign finds them: TestBrawns=0 leaves no stamina for a battle, and
    // TankUpgradeNum4=15 comes back as upgrade_levels[4].
    ASSERT_EQ(runCommand(std::string(TANK_GAME_BINARY) + " --headless --resources " +
                         TANK_RESOURCE_DIR + " --data-dir " + data +
                         " --pref FirstTestValue=1 --pref TestBrawns=0 --pref TestLevels=1"
                         " --pref TankUpgradeNum4=15 --level 1 --frames 1")
                  .status,
              0);
    const ProgramRun run =
        runCommand(campaignCommand(tmp.path, "--seed 1 --max-battles 1 --data-dir " + data));
    EXPECT_EQ(run.status, 0);
    const auto lines = jsonLines(run);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[0]["brawns"], 9) << "10 from the video, one for the battle";
    EXPECT_EQ(lines[0]["videos"], 1);
    EXPECT_EQ(lines[0]["upgrade_levels"][4], 15) << "the saved game's levels";
    EXPECT_EQ(lines[1]["videos"], 1);
    EXPECT_FALSE(std::filesystem::is_empty(data)) << "a named data folder stays";
}

// A battle past its time cap is left through the pause menu and counts as a timeout.
TEST(CampaignTest, ABattlePastItsCapIsLeftAsATimeout) {
    TempDir tmp;
    const ProgramRun run = runCommand(
        campaignCommand(tmp.path, "--seed 1 --max-battles 1 --level 20 --max-seconds 5"));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const auto battle = nlohmann::json::parse(run.lines[0], nullptr, false);
    EXPECT_EQ(battle["result"], "timeout");
    // Simulated time moves in steps, so the battle may end slightly off the cap; 4.9 to 5.1 s is
    // accepted.
    EXPECT_NEAR(battle["sim_seconds"].get<double>(), 5.0, 0.1);
    EXPECT_EQ(nlohmann::json::parse(run.lines[1], nullptr, false)["timeouts"], 1);
}

} // namespace

namespace {

// A screen with nothing it knows how to play stops the campaign with the reason.
TEST(CampaignTest, AScreenWithNothingToClickEndsItAsStuck) {
    TempDir tmp;
    const ProgramRun run = runCommand(campaignCommand(tmp.path, "--seed 1 --scene UiGallery"));
    // Being stuck is a failure to the caller, unlike the stop at --max-battles or a battle that
    // timed out, which both exit with 0.
    EXPECT_NE(run.status, 0);
    const nlohmann::json summary = lastJson(run);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["campaign"], "stuck");
    EXPECT_EQ(summary["battles"], 0);
    EXPECT_NE(summary["gave_up"].get<std::string>().find("stuck for 120 s in scene 'UiGallery'"),
              std::string::npos)
        << summary["gave_up"];
    // The temporary data folder has to go on this failing path too.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

} // namespace
