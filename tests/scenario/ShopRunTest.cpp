// The shops and the starter pack through the real program, clicked by name as a QA session
// would.

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A panel counts only if it is listed and active, so one that was opened and then hidden reads as
// not shown.
bool panelShown(const nlohmann::json& snap, const std::string& name) {
    for (const auto& p : snap["panels"])
        if (p["name"] == name && p["active"] == true) return true;
    return false;
}

// Common start of the upgrade shop's label paths. It ends in a slash, so the rest of a path is
// appended directly.
const std::string kUpgrades = "Canvas/UpgradePanel/Form/Frame/Content/";

TEST(ShopRunTest, TheLastLevelForItsExactPriceThenFreeCoinsWhileTheShopIsOpen) {
    const ProgramRun run =
        runGame("--level 1 --seed 3 --pref TestCoins=150 --pref TankUpgradeNum3=14 --session " +
                std::string(TANK_TEST_FIXTURES) + "/sessions/upgrade_buy.jsonl");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 3u);

    const auto& bought = snaps[0];
    EXPECT_EQ(bought["wallet"]["Coins"], 0);
    EXPECT_EQ(bought["prefs"]["TankUpgradeNum3"], 15);
    EXPECT_EQ(bought["time_scale"], 1.0) << "the battle runs on";
    EXPECT_EQ(bought["labels"][kUpgrades + "Items/Upgrade3/Level/Label"], "15/15");
    EXPECT_EQ(bought["labels"][kUpgrades + "Items/Upgrade3/priceObj/priceText"], "MAX");
    EXPECT_FALSE(bought["labels"].contains(kUpgrades + "Items/Upgrade3/buyBtn/Label"))
        << "no buy button at the top level";
    EXPECT_EQ(bought["labels"][kUpgrades + "coins/Number"], "0");

    const auto& shortOf = snaps[1];
    EXPECT_TRUE(panelShown(shortOf, "GetCoinsPanel"));
    EXPECT_EQ(shortOf["wallet"]["Coins"], 0);
    EXPECT_FALSE(shortOf["prefs"].contains("TankUpgradeNum0"));

    const auto& free = snaps[2];
    EXPECT_EQ(free["wallet"]["Coins"], 2000);
    EXPECT_EQ(free["labels"][kUpgrades + "coins/Number"], "2000");
    const auto calls = free["host_calls"].dump();
    EXPECT_NE(calls.find(R"(["TestADShowVideo","Coins"])"), std::string::npos) << calls;
}

TEST(ShopRunTest, ItemsBoughtInBattleCountOnTheHudAtOnce) {
    const ProgramRun run =
        runGame("--level 1 --seed 3 --pref TestCoins=160 --pref ItemNum2=-3 --session " +
                std::string(TANK_TEST_FIXTURES) + "/sessions/shop_buy.jsonl");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 2u);
    const auto& bought = snaps[0];
    EXPECT_EQ(bought["prefs"]["ItemNum2"], 2);
    EXPECT_EQ(bought["wallet"]["Coins"], 0);
    EXPECT_EQ(bought["labels"]["Canvas/GamePanel/Form/Items/shieldBtn/Badge/shieldNum"], "2");
    EXPECT_EQ(bought["labels"]["Canvas/GamePanel/Form/Status/gold/Number"], "Coins:0");
    EXPECT_EQ(bought["labels"]["Canvas/ShopPanel/Form/Frame/Content/Items/Item2/Icon/Count/Number"],
              "X2");
    EXPECT_EQ(bought["time_scale"], 1.0);
    EXPECT_TRUE(panelShown(snaps[1], "GetCoinsPanel"));
    EXPECT_EQ(snaps[1]["prefs"]["ItemNum2"], 2);
}

TEST(ShopRunTest, TheStarterPackIsTakenOncePerInstallationAcrossRuns) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string game = std::string(TANK_GAME_BINARY) + " --headless --resources " +
                             TANK_RESOURCE_DIR + " --data-dir " + dir.path +
                             " --scene MainScene --seed 3 --session " + TANK_TEST_FIXTURES +
                             "/sessions/";
    const ProgramRun first = runCommand(game + "pack_take.jsonl");
    ASSERT_EQ(first.status, 0);
    const auto snaps = snapshots(first);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0]["prefs"]["TestPackGetState"], 1);
    EXPECT_EQ(snaps[0]["labels"]["Canvas/TipsPanel/Form/Frame/Content/countText"], "新手礼包");
    EXPECT_TRUE(panelShown(snaps[0], "PackPanel")) << "the pack panel stays open";
    const int coins = snaps[0]["wallet"]["Coins"];
    const int brawns = snaps[0]["wallet"]["Brawns"];
    EXPECT_GE(coins, 2000);
    EXPECT_GE(brawns, 20);
    EXPECT_FALSE(panelShown(snaps[1], "TipsPanel"));
    EXPECT_EQ(snaps[1]["labels"]["Canvas/PackPanel/Form/Frame/Content/Claimed"], "Claimed");

    // A later run of the same installation: the menu offers the pack no more and nothing is
    // granted again.
    const ProgramRun second = runCommand(game + "pack_again.jsonl");
    ASSERT_EQ(second.status, 0);
    const auto again = snapshots(second);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(panelShown(again[0], "PackPanel"));
    EXPECT_FALSE(panelShown(again[0], "TipsPanel"));
    EXPECT_EQ(again[0]["wallet"]["Coins"], coins);
    EXPECT_EQ(again[0]["prefs"]["TestPackGetState"], 1);
}

} // namespace
