// The settings dialog, the sign-in calendar and the prize wheel driven by session files, the
// way QA clicks through them.

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::vector<nlohmann::json> snapshots(const ProgramRun& run) {
    std::vector<nlohmann::json> snaps;
    for (const std::string& line : run.lines) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("snapshot")) snaps.push_back(j);
    }
    return snaps;
}

ProgramRun session(const std::string& file, const std::string& args) {
    return runGame("--scene DialogGallery --lang en " + args + " --session " +
                   std::string(TANK_TEST_FIXTURES) + "/sessions/" + file);
}

bool sent(const nlohmann::json& snap, const std::string& method, const std::string& text = "") {
    for (const auto& call : snap["host_calls"])
        if (call[0] == method && (text.empty() || call[1] == text)) return true;
    return false;
}

bool shows(const nlohmann::json& snap, const std::string& pathEnd, const std::string& text) {
    for (const auto& [path, shown] : snap["labels"].items())
        if (path.ends_with(pathEnd) && shown == text) return true;
    return false;
}

std::string localDate(int daysAgo) {
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - daysAgo * 86400;
    std::tm local{};
    localtime_r(&t, &local);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return buf;
}

TEST(MenuDialogsRunTest, TheSettingsSwitchAudioShowTheMailAndQuitThroughTheHost) {
    const ProgramRun run = session("settings_dialog.jsonl", "");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_TRUE(shows(snaps[0], "email", "Email:help@tank.example"));
    EXPECT_EQ(snaps[1]["prefs"]["GameMusicValue"], 0.0);
    EXPECT_EQ(snaps[1]["prefs"]["GameSoundValue"], 0.0);
    EXPECT_EQ(snaps[2]["prefs"]["GameMusicValue"], 1.0);
    EXPECT_TRUE(sent(snaps[3], "onLogout"));
    EXPECT_TRUE(sent(snaps[3], "ADShowQuit")) << "no exit dialog on this channel";
}

TEST(MenuDialogsRunTest, TheCalendarClaimsTodayOnceAndAnyDayForAVideo) {
    const ProgramRun run =
        session("sign_calendar.jsonl",
                "--pref checkDayCount=1 --pref CheckInRecord0=2 --pref checkDay=" + localDate(3));
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_EQ(snaps[0]["wallet"]["Coins"], 0);
    EXPECT_EQ(snaps[1]["wallet"]["Coins"], 700) << "the fourth day";
    EXPECT_EQ(snaps[1]["prefs"]["CheckInRecord3"], 2);
    EXPECT_EQ(snaps[2]["wallet"]["Coins"], 700) << "a second claim gives nothing";
    EXPECT_EQ(snaps[3]["wallet"]["Coins"], 5700);
    EXPECT_TRUE(sent(snaps[3], "TestADShowVideo", "sign"));
    EXPECT_EQ(snaps[3]["prefs"]["CheckInRecord6"], 2);
}

TEST(MenuDialogsRunTest, TheWheelSpinsOnceForItsPriceAndFiveTimesForAVideo) {
    const ProgramRun run = session("prize_wheel.jsonl", "--pref TestCoins=500 --seed 5");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_EQ(snaps[0]["wallet"]["Coins"], 0) << "exactly the price";
    const int coins = snaps[1]["wallet"]["Coins"], brawns = snaps[1]["wallet"]["Brawns"];
    EXPECT_GT(coins + brawns, snaps[0]["wallet"]["Brawns"].get<int>()) << "the prize";
    EXPECT_TRUE(sent(snaps[2], "TestADShowVideo", "Draws"));
    int prizes = 0;
    for (const auto& line : snaps[3]["log"])
        prizes += line.get<std::string>().starts_with("奖牌ID:");
    for (const auto& line : snaps[2]["log"])
        prizes += line.get<std::string>().starts_with("奖牌ID:");
    EXPECT_EQ(prizes, 5);
    bool over = false;
    for (const auto& line : snaps[3]["log"]) over |= line == "结束抽奖";
    EXPECT_TRUE(over);
}

} // namespace
