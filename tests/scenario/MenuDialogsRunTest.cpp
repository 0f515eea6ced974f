// The settings dialog, the sign-in calendar and the prize wheel opened from the main menu by
// session files, the way QA clicks through them.

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each call goes through runGame and so starts from a fresh data directory; what a test needs
// stored beforehand has to come in through args.
ProgramRun session(const std::string& file, const std::string& args) {
    return runGame("--scene MainScene --lang en " + args + " --session " +
                   std::string(TANK_TEST_FIXTURES) + "/sessions/" + file);
}

// An empty text matches a call of the method whatever its argument, because the test for empty
// comes first and call[1] is then not compared.
bool sent(const nlohmann::json& snap, const std::string& method, const std::string& text = "") {
    for (const auto& call : snap["host_calls"])
        if (call[0] == method && (text.empty() || call[1] == text)) return true;
    return false;
}

// The label is found by the end of its path, so callers can leave out the leading nodes. One label
// with that ending and exactly this text is enough.
bool shows(const nlohmann::json& snap, const std::string& pathEnd, const std::string& text) {
    for (const auto& [path, shown] : snap["labels"].items())
        if (path.ends_with(pathEnd) && shown == text) return true;
    return false;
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

TEST(MenuDialogsRunTest, TheCalendarFollowsTheClockAndStartsANewCycleOnTheEighthDay) {
    const ProgramRun run = session("sign_calendar.jsonl", "--clock 2026-03-10T10:00:00");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 7u);
    EXPECT_EQ(snaps[0]["wallet"]["Coins"], 0);
    EXPECT_EQ(snaps[1]["wallet"]["Coins"], 200);
    EXPECT_EQ(snaps[1]["prefs"]["checkDay"], "2026-03-10");
    // Index 0, the day just claimed, is left out. The others read 1 while unclaimed; records 3 and
    // 6 are expected at 2 further down, once their rewards are taken.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(snaps[1]["prefs"]["CheckInRecord" + std::to_string(i)], 1) << i;
    EXPECT_EQ(snaps[2]["wallet"]["Coins"], 200) << "a second claim the same day";
    EXPECT_TRUE(sent(snaps[2], "ADShowAlert", "Signed in!"));
    // The wallet already holds 200 in this same snapshot while the counter still shows 0: the
    // amount is stored before the menu's label is refreshed.
    EXPECT_TRUE(shows(snaps[1], "MainPanel/Form/TopBar/coinsBtn/Number", "0"));
    EXPECT_TRUE(shows(snaps[2], "MainPanel/Form/TopBar/coinsBtn/Number", "200"))
        << "the menu's counter follows once the reward is confirmed";
    // Three days on: the fourth day's 700, and the seventh day's 5000 for a video.
    EXPECT_EQ(snaps[4]["wallet"]["Coins"], 5900);
    EXPECT_TRUE(sent(snaps[4], "TestADShowVideo", "sign"));
    EXPECT_EQ(snaps[4]["prefs"]["CheckInRecord3"], 2);
    EXPECT_EQ(snaps[4]["prefs"]["CheckInRecord6"], 2);
    // Seven days after the first claim the calendar starts afresh.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(snaps[5]["prefs"]["CheckInRecord" + std::to_string(i)], 0) << i;
    EXPECT_TRUE(shows(snaps[5], "MainPanel/Form/TopBar/coinsBtn/Number", "5900"));
    // The new cycle pays the first day's 200 again on top of the 5900 carried over: 5900 + 200 =
    // 6100.
    EXPECT_EQ(snaps[6]["wallet"]["Coins"], 6100);
    EXPECT_EQ(snaps[6]["prefs"]["checkDay"], "2026-03-17");
}

TEST(MenuDialogsRunTest, TheWheelSpinsOnceForItsPriceAndFiveTimesForAVideo) {
    const ProgramRun run = session("prize_wheel.jsonl", "--pref TestCoins=500 --seed 5");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_EQ(snaps[0]["wallet"]["Coins"], 0) << "exactly the price";
    // A prize may be coins or brawns, so the two are added. Coins were 0 in the first snapshot,
    // which makes its brawns alone the earlier sum; a prize of either kind must push the total
    // above it.
    const int coins = snaps[1]["wallet"]["Coins"], brawns = snaps[1]["wallet"]["Brawns"];
    EXPECT_GT(coins + brawns, snaps[0]["wallet"]["Brawns"].get<int>()) << "the prize";
    EXPECT_TRUE(sent(snaps[2], "TestADShowVideo", "Draws"));
    // The draws may fall on either side of the third snapshot, so both logs are counted, each
    // match adding 1. The total of 5 relies on a log line appearing in just one of the two
    // snapshots.
    int prizes = 0;
    for (const auto& line : snaps[3]["log"])
        prizes += line.get<std::string>().starts_with("奖牌ID:");
    for (const auto& line : snaps[2]["log"])
        prizes += line.get<std::string>().starts_with("奖牌ID:");
    EXPECT_EQ(prizes, 5);
    // The closing line may stand anywhere in the last log, so the matches are gathered with |=
    // over the whole list.
    bool over = false;
    for (const auto& line : snaps[3]["log"]) over |= line == "结束抽奖";
    EXPECT_TRUE(over);
}

} // namespace
