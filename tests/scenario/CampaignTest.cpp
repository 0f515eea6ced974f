#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string campaignCommand(const std::string& tmp, const std::string& args) {
    return "TMPDIR=" + tmp + " " + TANK_GAME_BINARY + " --resources " + TANK_RESOURCE_DIR +
           " --campaign " + args;
}

// A short campaign prints one line per battle and a summary, the same for the same seed, and
// leaves no data folder behind.
TEST(CampaignTest, AShortCampaignPrintsItsBattlesAndASummaryAndCleansUp) {
    TempDir tmp;
    const std::string args = "--seed 2 --max-battles 1 --level 1";
    const ProgramRun run = runCommand(campaignCommand(tmp.path, args));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const auto battle = nlohmann::json::parse(run.lines[0], nullptr, false);
    ASSERT_TRUE(battle.is_object()) << run.lines[0];
    EXPECT_EQ(battle["battle"], 1);
    EXPECT_EQ(battle["level"], 1);
    EXPECT_TRUE(battle["result"] == "win" || battle["result"] == "lose") << battle["result"];
    for (const char* key : {"coins", "coins_earned", "brawns", "levels", "videos"})
        EXPECT_TRUE(battle[key].is_number_integer()) << key;
    EXPECT_EQ(battle["upgrade_levels"].size(), 6u);
    EXPECT_GT(battle["sim_seconds"].get<double>(), 0.0);

    const auto summary = nlohmann::json::parse(run.lines[1], nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.lines[1];
    EXPECT_EQ(summary["campaign"], "stopped");
    EXPECT_NE(summary["gave_up"].get<std::string>().find("--max-battles 1"), std::string::npos);
    EXPECT_EQ(summary["seed"], 2);
    EXPECT_EQ(summary["battles"], 1);
    EXPECT_EQ(summary["wins"].get<int>() + summary["losses"].get<int>() +
                  summary["timeouts"].get<int>(),
              1);
    EXPECT_TRUE(summary["battles_to_level_20"].is_null());
    EXPECT_EQ(summary["coins_earned"], battle["coins_earned"]);
    EXPECT_EQ(summary["coins"], battle["coins"]);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path)) << "the campaign's data folder is gone";

    EXPECT_EQ(runCommand(campaignCommand(tmp.path, args)).lines, run.lines) << "deterministic";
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
    EXPECT_NEAR(battle["sim_seconds"].get<double>(), 5.0, 0.1);
    EXPECT_EQ(nlohmann::json::parse(run.lines[1], nullptr, false)["timeouts"], 1);
}

} // namespace
