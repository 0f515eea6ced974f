// The upgrade panel and the item shop, over the shipped templates.

#include "ui/ShopFixture.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GetCoinsPanel.h"
#include "ui/panels/ShopPanel.h"
#include "ui/panels/UpgradePanel.h"
#include "ui/panels/WinPanel.h"

#include "battle/GameLevel.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "progress/BrawnManager.h"
#include "progress/PlayerAttribute.h"
#include "progress/UserData.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using platform::PrefsStore;

namespace {

// Buys from the upgrade panel and the item shop through their row buttons, then checks that the
// store, the rows and the coin displays agree, along with the player's attributes and the battle
// HUD where they are touched. Levels and item counts are kept in the store under keys that end in
// the row's number, so tests plant them before opening a panel and read them back past the panel's
// own text. battle brings up a running level for the tests that open the shops from the HUD.
class ShopPanelsTest : public ShopFixture {
protected:
    static void setLevel(int id, int level) {
        PrefsStore::instance().setInt("TankUpgradeNum" + std::to_string(id), level);
    }
    static int level(int id) { return stored("TankUpgradeNum" + std::to_string(id)); }
    static int items(int id) { return stored("ItemNum" + std::to_string(id)); }
    // Level number 1 as the level select would enter it.
    void battle() {
        world.loadScene("MainScene");
        world.step(0.0f);
        const auto level = WinPanel::LevelOfNumber(1);
        ASSERT_TRUE(level);
        // The level is chosen before GameScene is loaded. A failed ASSERT in this helper ends only
        // the helper, not the test that called it.
        world.findComponent<GameLevel>()->EnterSubLevel(level->first, level->second);
        world.loadScene("GameScene");
        world.step(0.0f);
        frame();
        ASSERT_EQ(world.sceneName(), "GameScene");
    }
};

TEST_F(ShopPanelsTest, TheShopAndRewardTemplatesBuildWithoutComplaint) {
    // Throws away what the set-up logged, so that it isn't blamed on the first panel. Draining
    // again after each panel ties a warning to the type just shown.
    platform::Log::drain();
    for (std::string_view type :
         {"UpgradePanel", "ShopPanel", "GetCoinsPanel", "BrawnPanel", "PackPanel", "TipsPanel"}) {
        BasePanel* panel = UIManager::Instance().ShowPanel(type);
        ASSERT_NE(panel, nullptr) << type;
        frame();
        for (const std::string& line : platform::Log::drain(platform::LogLevel::Warn))
            ADD_FAILURE() << type << ": " << line;
        std::vector<platform::Image*> images;
        panel->entity().getComponentsInChildren<platform::Image>(images, true);
        // An image without a sprite path is allowed; one that names a path must find a sprite
        // there.
        for (const platform::Image* image : images)
            EXPECT_TRUE(image->spritePath().empty() ||
                        world.service<platform::UiSystem>().sprite(image->spritePath()))
                << type << ": " << image->entity().path() << " " << image->spritePath();
    }
}

// A row's place in the list, its id and the number in its entity name must all match. The id also
// ends the store key, so a row out of place would sell one thing and count another.
TEST_F(ShopPanelsTest, TheRowsAreNamedAndIdentifiedByTheirPlace) {
    UpgradePanel* upgrades = open<UpgradePanel>();
    ASSERT_NE(upgrades, nullptr);
    ASSERT_EQ(upgrades->upgradeItems.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const UpgradeItem* row = upgrades->upgradeItems[static_cast<std::size_t>(i)].get();
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->id, i);
        EXPECT_EQ(row->entity().name(), "Upgrade" + std::to_string(i));
        ASSERT_NE(row->buyBtn.get(), nullptr) << i;
        EXPECT_EQ(row->buyBtn->entity().name(), "buyBtn");
        EXPECT_EQ(row->buyBtn->entity().parent(), &row->entity());
        // A price of 0 would empty the buying tests of meaning, since they set the coins from the
        // price and expect them to be taken.
        EXPECT_GT(row->price, 0);
    }
    ShopPanel* shop = open<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->skinItems.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const SkinItem* row = shop->skinItems[static_cast<std::size_t>(i)].get();
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->id, i);
        EXPECT_EQ(row->entity().name(), "Item" + std::to_string(i));
        ASSERT_NE(row->buyBtn.get(), nullptr) << i;
        EXPECT_EQ(row->buyBtn->entity().name(), "buyBtn");
        EXPECT_GT(row->price, 0);
    }
}

// Tests the edge of the price check: a balance equal to the price is enough. Level 3 becomes 4, so
// the row reads 4/15 and its bar fills to 4/15, about 0.27.
TEST_F(ShopPanelsTest, CoinsEqualToThePriceBuyOneLevelAndLeaveNothing) {
    for (int id = 0; id < 6; ++id) setLevel(id, 3);
    UpgradePanel* panel = open<UpgradePanel>();
    ASSERT_NE(panel, nullptr);
    UpgradeItem* row = panel->upgradeItems[4].get();
    EXPECT_EQ(row->numText->text(), "3/15");
    EXPECT_EQ(row->priceText->text(), "X" + std::to_string(row->price));
    const float damageBefore = UserData::Instance().player_attribute.weapons;

    BrawnManager::Instance().Coins(row->price);
    click(row->buyBtn);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
    EXPECT_EQ(level(4), 4);
    EXPECT_EQ(row->numText->text(), "4/15");
    EXPECT_EQ(panel->coins->text(), "0");
    EXPECT_FLOAT_EQ(row->levelBar->fillAmount(), 4.0f / 15.0f);
    // The attributes follow at once.
    EXPECT_EQ(UserData::Instance().player_attribute.weaponsLevel, 4);
    EXPECT_GT(UserData::Instance().player_attribute.weapons, damageBefore);
    // Had an exact balance counted as too little, the free coins dialog would have been created.
    EXPECT_EQ(live<GetCoinsPanel>(), nullptr);
}

// A store whose write of one key fails (a full or failing disk): a purchase takes the coins
// only together with what it buys.
TEST_F(ShopPanelsTest, APurchaseTheStoreRefusesTakesNoCoins) {
    struct Case {
        const char* refused; // the key whose write fails
        bool upgrade;        // the upgrade panel's row 2, else the item shop's row 1
    };
    const Case cases[] = {
        {"TankUpgradeNum2", true}, {"TestCoins", true}, {"ItemNum1", false}, {"TestCoins", false}};
    std::string pattern = (std::filesystem::temp_directory_path() / "shop-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + (c.upgrade ? " upgrade" : " item"));
        const std::string dir = (root / std::to_string(index++)).string();
        PrefsStore::setInstance(PrefsStore::open(dir));
        BrawnManager::ResetStatics();
        returningPlayer();
        for (int id = 0; id < 6; ++id) setLevel(id, 1);
        BrawnManager::Instance().Coins(1000);
        PrefsStore::setInstance(nullptr);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &db), SQLITE_OK);
        const std::string trigger =
            "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" +
            std::string(c.refused) + "' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END";
        EXPECT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        PrefsStore::setInstance(PrefsStore::open(dir));
        BrawnManager::ResetStatics();

        if (c.upgrade) {
            UpgradePanel* panel = open<UpgradePanel>();
            ASSERT_NE(panel, nullptr);
            click(panel->upgradeItems[2]->buyBtn);
            EXPECT_EQ(level(2), 1);
            EXPECT_EQ(panel->upgradeItems[2]->numText->text(), "1/15");
        } else {
            ShopPanel* panel = open<ShopPanel>();
            ASSERT_NE(panel, nullptr);
            click(panel->skinItems[1]->buyBtn);
            EXPECT_EQ(items(1), 0);
        }
        EXPECT_EQ(BrawnManager::Instance().Coins(), 1000);
        EXPECT_EQ(stored("TestCoins"), 1000);
        UIManager::Instance().HidePanel(c.upgrade ? "UpgradePanel" : "ShopPanel");
        frame();
    }
    PrefsStore::setInstance(PrefsStore::openInMemory());
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// Covers one level below the maximum (14), the maximum itself (15) and a value beyond it (40). The
// first still sells one level; the other two open already sold out.
TEST_F(ShopPanelsTest, TheLastLevelShowsMaxAndTakesTheBuyButtonAway) {
    setLevel(0, 14);
    setLevel(1, 15);
    setLevel(2, 40); // a damaged value reads as the maximum
    UpgradePanel* panel = open<UpgradePanel>();
    ASSERT_NE(panel, nullptr);
    for (int id : {1, 2}) {
        const UpgradeItem* row = panel->upgradeItems[static_cast<std::size_t>(id)].get();
        EXPECT_EQ(row->numText->text(), "15/15") << "at max when opened: " << id;
        EXPECT_EQ(row->priceText->text(), "MAX") << id;
        EXPECT_FALSE(row->buyBtn->entity().activeSelf()) << id;
        EXPECT_TRUE(row->priceText->entity().activeInHierarchy()) << "MAX stays visible";
    }
    UpgradeItem* row = panel->upgradeItems[0].get();
    // Ten times the price leaves nine after one purchase, so the refusal that follows can't be put
    // down to a lack of coins.
    BrawnManager::Instance().Coins(10 * row->price);
    click(row->buyBtn);
    EXPECT_EQ(level(0), 15);
    EXPECT_EQ(row->numText->text(), "15/15");
    EXPECT_EQ(row->priceText->text(), "MAX");
    EXPECT_FALSE(row->buyBtn->entity().activeSelf());
    // Past the maximum nothing is sold, even when asked directly.
    panel->Buy(0);
    EXPECT_EQ(level(0), 15);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 9 * row->price);
}

// A purchase that can't be paid for must leave the level, the item count and the 5 coins as they
// were, in both shops.
TEST_F(ShopPanelsTest, TooFewCoinsOpenTheFreeCoinsDialogAndChangeNothing) {
    setLevel(3, 2);
    BrawnManager::Instance().Coins(5);
    PrefsStore::instance().setInt("ItemNum2", 1);

    UpgradePanel* upgrades = open<UpgradePanel>();
    ASSERT_NE(upgrades, nullptr);
    click(upgrades->upgradeItems[3]->buyBtn);
    EXPECT_NE(shown<GetCoinsPanel>(), nullptr);
    EXPECT_EQ(level(3), 2);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 5);
    // The first dialog is hidden and given a second to go, so that the check after the shop's
    // click can't be met by the dialog the upgrade panel opened.
    UIManager::Instance().HidePanel<GetCoinsPanel>();
    run(1.0);

    ShopPanel* shop = open<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    click(shop->skinItems[2]->buyBtn);
    EXPECT_NE(shown<GetCoinsPanel>(), nullptr);
    EXPECT_EQ(items(2), 1);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 5);
    EXPECT_EQ(shop->skinItems[2]->numText->text(), "X1");
}

// The shop and the HUD's ItemCount must both read -7 as 0. Buying then counts up from that 0, so 1
// is stored and not -6.
TEST_F(ShopPanelsTest, ItemCountsShowWithAnXAndADamagedCountReadsAsNone) {
    PrefsStore::instance().setInt("ItemNum0", 4);
    PrefsStore::instance().setInt("ItemNum1", -7);
    ShopPanel* shop = open<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->skinItems[0]->numText->text(), "X4");
    EXPECT_EQ(shop->skinItems[1]->numText->text(), "X0");
    EXPECT_EQ(shop->skinItems[3]->numText->text(), "X0") << "missing key";
    EXPECT_EQ(shop->skinItems[1]->priceText->text(),
              "X" + std::to_string(shop->skinItems[1]->price));
    EXPECT_EQ(GamePanel::ItemCount(1), 0);

    BrawnManager::Instance().Coins(shop->skinItems[1]->price);
    click(shop->skinItems[1]->buyBtn);
    EXPECT_EQ(items(1), 1);
    EXPECT_EQ(shop->skinItems[1]->numText->text(), "X1");
    EXPECT_EQ(shop->coins->text(), "0");
}

TEST_F(ShopPanelsTest, BuyingInBattleUpdatesTheHudAtOnceWithoutPausing) {
    battle();
    GamePanel* hud = shown<GamePanel>();
    ASSERT_NE(hud, nullptr);
    BrawnManager::Instance().Coins(5000);
    // The coins were set directly and not through a shop, so the HUD is refreshed by hand before
    // the purchases start.
    hud->RefState();

    click(hud->shopBtn);
    frame();
    ShopPanel* shop = shown<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(world.time().timeScale, 1.0f) << "the battle runs on behind the shop";
    // GamePanel::Shield serves both as the row's index in the shop and as the number in the store
    // key, so the HUD and the shop have to keep the same item order.
    click(shop->skinItems[GamePanel::Shield]->buyBtn);
    click(shop->skinItems[GamePanel::Shield]->buyBtn);
    EXPECT_EQ(hud->shieldNum->text(), "2");
    // Worked out from the row's price, so a new price doesn't break the test: at 100 each, two
    // shields would leave 4800.
    const int left = 5000 - 2 * shop->skinItems[GamePanel::Shield]->price;
    EXPECT_EQ(hud->gold->text(), "Coins:" + std::to_string(left));
    click(shop->CloseBtn);

    click(hud->upgradeBtn);
    frame();
    UpgradePanel* upgrades = shown<UpgradePanel>();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // Row 1 is the movement speed. No level was planted for it, so the first purchase takes it to
    // 1.
    click(upgrades->upgradeItems[1]->buyBtn);
    EXPECT_EQ(hud->gold->text(),
              "Coins:" + std::to_string(left - upgrades->upgradeItems[1]->price));
    EXPECT_EQ(UserData::Instance().player_attribute.moveSpeedLevel, 1);

    // The item bought is spent from the HUD.
    click(hud->shieldBtn);
    EXPECT_EQ(items(GamePanel::Shield), 1);
    EXPECT_EQ(OldUIManager::shieldProp, 1.0f);
}

TEST_F(ShopPanelsTest, TheLoadingScreenClearsAwayTheShopAndItsFreeCoinsDialog) {
    battle();
    click(shown<GamePanel>()->shopBtn);
    frame();
    click(shown<ShopPanel>()->GetCoinsBtn);
    frame();
    ASSERT_NE(shown<GetCoinsPanel>(), nullptr);
    // The battle is won behind the dialogs and the player goes on.
    world.loadScene("LoadScene");
    world.step(0.0f);
    frame();
    // Gives the panels a second to finish closing. The checks use live, which also finds hidden
    // panels, so both must be gone and not merely out of sight.
    run(1.0);
    EXPECT_EQ(live<ShopPanel>(), nullptr);
    EXPECT_EQ(live<GetCoinsPanel>(), nullptr);
}

TEST_F(ShopPanelsTest, ABuyInTheMenuShowsInTheNextBattle) {
    ShopPanel* shop = open<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    BrawnManager::Instance().Coins(shop->skinItems[0]->price);
    click(shop->skinItems[0]->buyBtn);
    EXPECT_EQ(shop->skinItems[0]->numText->text(), "X1");
    click(shop->CloseBtn);
    run(1.0);
    // The purchase made no HUD in the menu; the battle's own HUD shows the item.
    ASSERT_EQ(live<GamePanel>(), nullptr);
    const auto level = WinPanel::LevelOfNumber(1);
    ASSERT_TRUE(level);
    world.findComponent<GameLevel>()->EnterSubLevel(level->first, level->second);
    world.loadScene("LoadScene");
    const double until = world.time().realTime + 10.0;
    while (world.sceneName() != "GameScene" && world.time().realTime < until) frame();
    ASSERT_EQ(world.sceneName(), "GameScene");
    run(3.0);
    ASSERT_NE(shown<GamePanel>(), nullptr);
    EXPECT_EQ(shown<GamePanel>()->firepowerNum->text(), "1");
}

} // namespace
