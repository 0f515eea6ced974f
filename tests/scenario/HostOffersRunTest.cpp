// The host's offers through the real program: both mini-games played by sessions that tap by
// name, and native advertisements checked through the snapshots.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A recorded call is an array with the method's name first and its text second. Both must match in
// full, so a call without text is looked up with "".
bool called(const json& snap, const std::string& method, const std::string& text) {
    for (const auto& c : snap["host_calls"])
        if (c[0] == method && c[1] == text) return true;
    return false;
}

// Looks for a part of a line, so the tests need not know what is logged around it.
bool logged(const json& snap, const std::string& part) {
    for (const auto& line : snap["log"])
        if (line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

// A panel missing from the snapshot also answers false, so a false result does not prove that the
// panel exists.
bool panelActive(const json& snap, const std::string& name) {
    for (const auto& p : snap["panels"])
        if (p["name"] == name && p["active"] == true) return true;
    return false;
}

TEST(HostOffersRunTest, TheLuckyBagInBattleStopsTheClockAndEndsInAReward) {
    const ProgramRun run = runGame("--level 1 --seed 4 --session " +
                                   std::string(TANK_TEST_FIXTURES) + "/sessions/lucky_bag.jsonl");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 2u);
    // The first snapshot is taken while the bag's panel is open and the battle stands still; the
    // second, after the reward, must show the time running again.
    EXPECT_EQ(snaps[0]["time_scale"], 0.0);
    EXPECT_TRUE(panelActive(snaps[0], "FDPanel"));
    EXPECT_TRUE(snaps[0]["labels"].contains("Canvas/FDPanel/Form/Frame/Content/fdContext"));
    EXPECT_TRUE(called(snaps[1], "ADShowVideo", "Random props"));
    EXPECT_TRUE(called(snaps[1], "onVibrateShort", ""));
    // The log is in Chinese: this text means "item obtained" and the next one "reward".
    EXPECT_TRUE(logged(snaps[1], "获得道具"));
    EXPECT_TRUE(logged(snaps[1], "奖励"));
    EXPECT_EQ(snaps[1]["time_scale"], 1.0);
    EXPECT_FALSE(panelActive(snaps[1], "FDPanel"));
}

TEST(HostOffersRunTest, TheRainInTheMenuIsTappedByTheBagsName) {
    const ProgramRun run =
        runGame("--scene MainScene --seed 4 --session " + std::string(TANK_TEST_FIXTURES) +
                "/sessions/lucky_bag_rain.jsonl");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0]["time_scale"], 0.0);
    EXPECT_TRUE(snaps[0]["labels"].contains("Canvas/FDYPanel/Form/FDYForm/Timer/Number"));
    // The text before the number means "lucky bag rain".
    EXPECT_TRUE(logged(snaps[1], "福袋雨:3"));
    EXPECT_TRUE(called(snaps[1], "ADShowVideo", "Lucky bag rain"));
    EXPECT_TRUE(logged(snaps[1], "奖励"));
    EXPECT_EQ(snaps[1]["time_scale"], 1.0);
}

TEST(HostOffersRunTest, NativeAdsShowWhatTheHostSentAndReportIt) {
    const std::string ads = std::string(TANK_RESOURCE_DIR) + "/Host/Ads/";
    // In nlohmann's brace syntax, a list made up only of pairs that start with a string becomes an
    // object, and other lists become arrays. The additional braces around the ad therefore make
    // adList an array with one object. The picture is a file from the resources, so no network is
    // needed.
    const json banner = {{"code", 200},
                         {"adList",
                          {{{"adId", "b1"},
                            {"title", "Tank Heroes"},
                            {"creativeType", 2},
                            {"imgUrlList", {"file://" + ads + "Banner.png"}}}}}};
    // A well-formed reply whose picture address has a scheme other than file. Its own id, b2,
    // keeps its report apart from the banner's b1.
    const json broken = {
        {"code", 200},
        {"adList",
         {{{"adId", "b2"}, {"creativeType", 2}, {"imgUrlList", {"gopher://127.0.0.1/x.png"}}}}}};
    const json icon = {{"code", 200},
                       {"adList", {{{"adId", "i1"}, {"icon", "file://" + ads + "Icon.png"}}}},
                       {"icon", {{"type", 2}, {"horizontal", "left"}}}};
    // Builds one session line. The argument is dumped to text first and then embedded as a string,
    // so it is encoded twice and reaches the game as JSON text. json("not json") thus arrives as a
    // quoted JSON string, not as an object.
    auto host = [](double t, const char* method, const json& arg) {
        return json{{"t", t}, {"do", "host"}, {"method", method}, {"arg", arg.dump()}}.dump() +
               "\n";
    };
    TempDir dir;
    const std::string file = dir.path + "/ads.jsonl";
    // Each snapshot comes 0.4 s or more after the calls it checks, to give them time to take
    // effect. The unnamed stream is destroyed at the end of this statement, which flushes and
    // closes the file before the game reads it.
    std::ofstream(file) << host(0.5, "callNaviteData", banner)
                        << host(0.5, "callIconNaviteData", icon)
                        << R"({"t": 1.0, "do": "snapshot", "label": "shown"})"
                           "\n"
                        << host(1.1, "callNaviteData", broken)
                        << host(1.1, "callNaviteData", json("not json"))
                        << R"({"t": 1.5, "do": "snapshot", "label": "broken"})"
                           "\n"
                        << R"({"t": 1.6, "do": "host", "method": "hideNavite"})"
                           "\n"
                        << R"({"t": 2.0, "do": "snapshot", "label": "closed"})"
                           "\n"
                        << R"({"t": 2.1, "do": "quit"})"
                           "\n";
    const ProgramRun run = runGame("--level 1 --session " + file);
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 3u);
    const json& full = snaps[0]["native_ads"]["ADCanvasInfo"];
    EXPECT_EQ(full["shown"], true);
    EXPECT_EQ(full["adId"], "b1");
    EXPECT_EQ(full["title"], "Tank Heroes");
    EXPECT_EQ(full["pictures"]["image"], true);
    EXPECT_TRUE(called(snaps[0], "reportAdShow", "b1"));
    // The icon has its own canvas entry and its own report method, so it shows beside the banner
    // without replacing it.
    EXPECT_EQ(snaps[0]["native_ads"]["ADCanvasIconInfo"]["mini"], true);
    EXPECT_EQ(snaps[0]["native_ads"]["ADCanvasIconInfo"]["pictures"]["mini"], true);
    EXPECT_TRUE(called(snaps[0], "icon_reportAdShow", "i1"));

    // A picture of another scheme: logged, the ad shown and reported without it.
    EXPECT_EQ(snaps[1]["native_ads"]["ADCanvasInfo"]["shown"], true);
    EXPECT_EQ(snaps[1]["native_ads"]["ADCanvasInfo"]["pictures"]["image"], false);
    EXPECT_TRUE(called(snaps[1], "reportAdShow", "b2"));
    EXPECT_TRUE(logged(snaps[1], "-----------------"));
    // This text means "native loading failed".
    EXPECT_TRUE(logged(snaps[1], "原生加载失败"));

    // After hideNavite at 1.6 s the entry is still in the snapshot, but marked as not shown.
    EXPECT_EQ(snaps[2]["native_ads"]["ADCanvasInfo"]["shown"], false);
    EXPECT_FALSE(called(snaps[2], "reportAdclose", "b2")) << "the host's close reports nothing";
}

} // namespace
