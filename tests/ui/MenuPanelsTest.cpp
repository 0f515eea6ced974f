// The main menu, the level map and the unlock dialog over the shipped scenes and templates,
// clicked through their buttons as a player would.

#include "ShopFixture.h"

#include "audio/BKMusic.h"
#include "battle/GameLevel.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "progress/LocalClock.h"
#include "ui/LevelButton.h"
#include "ui/panels/BrawnPanel.h"
#include "ui/panels/LevelPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/UnlockPanel.h"

#include <chrono>

namespace {

using std::chrono::seconds;

// Noon on 1 June 2025 (UTC), where every test's clock stands: no world here drives it.
const LocalClock::TimePoint kNow{seconds{1748779200}};

// Runs the menu, the level map and the unlock dialog in a real world, with the wallet and the
// preferences store behind them. A test first puts stamina and unlocked levels into BrawnManager,
// then arrives through menu() or map(), clicks buttons, and reads back labels, stored values and
// the calls the host received. The wallet and the UI manager are singletons, so a test that loops
// over cases must reset them before each arrival.
class MenuPanelsTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // With the clock standing at kNow, a stored time can be compared as exact text with
        // ToText(kNow).
        LocalClock::Start(kNow);
    }

    // Arrives in the menu scene; the main menu has started (Init, one frame of its clock).
    MainPanel* menu() {
        // loadScene only asks for the scene. The zero-length step carries out the load without
        // moving time, and the frame after it lets the menu start; without both, shown() would be
        // asked too early.
        world.loadScene("MainScene");
        world.step(0.0f);
        frame();
        return shown<MainPanel>();
    }
    // Goes through the menu's play button, as a player does. The result is null when the menu or
    // the map did not come up, so callers assert on it before use. The frame after the click lets
    // the new panel start before its buttons are clicked.
    LevelPanel* map() {
        MainPanel* main = menu();
        if (!main) return nullptr;
        click(main->playBtn);
        frame();
        return shown<LevelPanel>();
    }
    // Levels count from 1 and the vector from 0, so level 5 is element 4. There is no range check:
    // n must lie between 1 and the number of buttons.
    static platform::Entity& levelButton(LevelPanel& map, int n) {
        return *map.levelButtons[static_cast<std::size_t>(n - 1)].get();
    }
    // Both signs must agree for a level to count as open: the button takes clicks and its child 1
    // is switched off. A clickable button with that child still showing reads as locked.
    static bool unlocked(LevelPanel& map, int n) {
        platform::Entity& b = levelButton(map, n);
        return b.getComponent<platform::Button>()->interactable() && !b.child(1)->activeSelf();
    }
    // Asks for activity in the whole hierarchy, so a button under a hidden parent counts as
    // hidden. An empty reference also gives false.
    static bool visible(const platform::Ref<platform::Button>& b) {
        return b.get() && b->entity().activeInHierarchy();
    }
    // Reads the text even when the label is hidden; labelShown answers that question. A missing
    // label gives "(none)", so a comparison fails with readable text instead of dereferencing
    // null.
    static std::string label(const platform::Ref<platform::TextLabel>& l) {
        return l.get() ? l->text() : "(none)";
    }
    static bool labelShown(const platform::Ref<platform::TextLabel>& l) {
        return l.get() && l->entity().activeInHierarchy();
    }
};

// --------------------------------------------------------------------------- main menu

TEST_F(MenuPanelsTest, AFreshInstallationIsSetUpOnceAndASecondStartResetsNothing) {
    // Without this key the menu takes the store for a fresh installation. The first arrival writes
    // it back as 1, which is checked below and is what keeps the second arrival from setting
    // everything up again.
    platform::PrefsStore::instance().deleteKey("FirstTestValue");
    MainPanel* main = menu();
    ASSERT_NE(main, nullptr);
    BrawnManager& wallet = BrawnManager::Instance();
    EXPECT_EQ(label(main->brawns), "10/10");
    EXPECT_FALSE(labelShown(main->brawnsTime));
    EXPECT_EQ(label(main->coins), "0");
    EXPECT_EQ(wallet.Levels(), 1);
    for (int id = 0; id < 6; ++id) EXPECT_EQ(stored("TankUpgradeNum" + std::to_string(id)), 1);
    EXPECT_EQ(stored("FirstTestValue"), 1);
    EXPECT_EQ(wallet.GetBrawnsTime(), LocalClock::ToText(kNow));

    // The next start of the program: a new wallet and menu over the same store.
    wallet.Brawns(4);
    // Stamina 4, level 6 and upgrade level 9 all differ from the fresh values 10, 1 and 1, so a
    // second setup would show in the checks after the restart.
    wallet.Levels(6);
    platform::PrefsStore::instance().setInt("TankUpgradeNum2", 9);
    UIManager::Instance().HidePanel<MainPanel>();
    run(1.0);
    // Stands for the end of the program: the wallet object goes, the store stays. The reference
    // taken above belongs to the old wallet, so the checks below ask Instance() again.
    BrawnManager::ResetStatics();
    main = menu();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(label(main->brawns), "4/10");
    EXPECT_TRUE(labelShown(main->brawnsTime));
    EXPECT_EQ(BrawnManager::Instance().Levels(), 6);
    EXPECT_EQ(stored("TankUpgradeNum2"), 9);
}

// A stamina point takes 300 s, and the sum may not pass 10. At 8 points, 700 s hold two whole
// periods and 8 + 2 = 10 fits. At 9 points the same 700 s would make 11, so nothing is added, yet
// the reference time still restarts. The period must be exceeded: exactly 300 s adds nothing.
TEST_F(MenuPanelsTest, TheRefillClockAddsWholePeriodsAllOrNothingAndRestartsAfterAClockSetBack) {
    struct Case {
        // The label shows the time gone by, not the time left, and does not pad the seconds: 299 s
        // read "4:59", 300 s read "5:0", and a reference just reset reads "0:0".
        const char* what;
        int brawns;
        std::string reference; // the stored refill reference time
        int brawnsAfter;
        bool referenceReset;
        const char* shown; // the refill label; null: hidden
    };
    // A negative argument gives a time in the future: ago(-3600) is one hour after kNow, as if the
    // clock had been set back since the reference was stored.
    auto ago = [](int s) { return LocalClock::ToText(kNow - seconds{s}); };
    const Case cases[] = {
        {"299 s at 9", 9, ago(299), 9, false, "4:59"},
        {"exactly 300 s at 9", 9, ago(300), 9, false, "5:0"},
        {"301 s at 9", 9, ago(301), 10, true, nullptr},
        {"700 s at 8: two points", 8, ago(700), 10, true, nullptr},
        {"700 s at 9: two would overfill, none come", 9, ago(700), 9, true, "0:0"},
        {"300 s past full", 10, ago(300 * 4 + 1), 10, true, nullptr},
        {"a reference an hour ahead", 5, ago(-3600), 5, true, "0:0"},
        {"a reference that cannot be read", 5, "12/22/2025 11:18:03 PM", 5, true, "0:0"},
        {"no reference at all", 5, "", 5, true, "0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both resets come before Instance() is taken, so the reference below belongs to this
        // case's wallet and no menu of the previous case is found by shown().
        BrawnManager::ResetStatics();
        UIManager::ResetStatics();
        BrawnManager& wallet = BrawnManager::Instance();
        wallet.Brawns(c.brawns);
        // Called with an argument, GetBrawnsTime stores the reference time; called without one, it
        // returns it.
        wallet.GetBrawnsTime(c.reference);
        MainPanel* main = menu();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(wallet.Brawns(), c.brawnsAfter);
        EXPECT_EQ(label(main->brawns), std::to_string(c.brawnsAfter) + "/10");
        EXPECT_EQ(wallet.GetBrawnsTime(),
                  c.referenceReset ? LocalClock::ToText(kNow) : c.reference);
        // The stored text must match the wallet's, or the next start of the program would count
        // from another reference time.
        EXPECT_EQ(platform::PrefsStore::instance().getString("TestBrawnsTime"),
                  wallet.GetBrawnsTime());
        EXPECT_EQ(labelShown(main->brawnsTime), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(label(main->brawnsTime), c.shown);
        }
    }
}

TEST_F(MenuPanelsTest, TheRefillClockRunsOnWhileTheMenuIsUp) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Brawns(9);
    wallet.GetBrawnsTime(LocalClock::ToText(kNow));
    MainPanel* main = menu();
    ASSERT_NE(main, nullptr);
    // The refill follows LocalClock, not the world's time, so the test moves that clock by hand
    // and then runs one frame for the menu to notice.
    LocalClock::Advance(std::chrono::duration<double>(299.0));
    frame();
    EXPECT_EQ(label(main->brawnsTime), "4:59");
    EXPECT_EQ(wallet.Brawns(), 9);
    // 299 + 2 = 301 s, which is past the 300 s period. The point brings the wallet from 9 to 10,
    // so the label disappears and the reference moves to the present time.
    LocalClock::Advance(std::chrono::duration<double>(2.0));
    frame();
    EXPECT_EQ(wallet.Brawns(), 10);
    EXPECT_EQ(label(main->brawns), "10/10");
    EXPECT_FALSE(labelShown(main->brawnsTime));
    EXPECT_EQ(wallet.GetBrawnsTime(), LocalClock::ToText(LocalClock::Now()));
}

TEST_F(MenuPanelsTest, TheChannelDecidesTheHostButtons) {
    struct Case {
        bool moreGames, ysclBtn;
    };
    // Over the three cases each flag is seen both on and off, so a button tied to the wrong flag
    // would fail at least one of them.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        UIManager::ResetStatics();
        // Requests parked before the rule below (the fixture's start) get their answers first.
        while (!ClientIdeMessage::Instance->ActionCh.empty()) {
            // The loop relies on each answer, with the frame after it, taking an entry out of
            // ActionCh; otherwise it would not end.
            host.channel("");
            frame();
        }
        // The rule has to stand before menu() is called, because the menu asks for its options as
        // it arrives and the answers must already carry this case's flags.
        host.setAuto(ScriptedHost::VideoAnswer::None,
                     nlohmann::json{{"moreGames", c.moreGames}, {"ysclBtn", c.ysclBtn}}, "none");
        MainPanel* main = menu();
        ASSERT_NE(main, nullptr);
        run(0.1); // the answers arrive
        // The pairing does not show in the names: moreGames governs moveBtn, and ysclBtn governs
        // privacyBtn.
        EXPECT_EQ(visible(main->moveBtn), c.moreGames);
        EXPECT_EQ(visible(main->privacyBtn), c.ysclBtn);
    }
}

TEST_F(MenuPanelsTest, TheButtonsOpenTheirPanelsAndTheHostButtonsSendTheirCommands) {
    host.setAuto(ScriptedHost::VideoAnswer::None,
                 nlohmann::json{{"moreGames", true}, {"ysclBtn", true}}, "none");
    MainPanel* main = menu();
    ASSERT_NE(main, nullptr);
    frame();
    const auto calls = sent();
    EXPECT_TRUE(has(calls, "CustomizeImg", "3"));
    EXPECT_TRUE(has(calls, "ADShowNative", "106")) << "AdHome";
    click(main->privacyBtn);
    click(main->moveBtn);
    const auto after = sent();
    EXPECT_TRUE(has(after, "YinSiZhengCe"));
    EXPECT_TRUE(has(after, "ADShowMoreExciting"));
    struct Case {
        platform::Ref<platform::Button> MainPanel::*button;
        std::string_view panel;
    };
    for (const Case& c :
         {Case{&MainPanel::playBtn, "LevelPanel"}, Case{&MainPanel::coinsBtn, "GetCoinsPanel"},
          Case{&MainPanel::brawnBtn, "BrawnPanel"}, Case{&MainPanel::shopBtn, "ShopPanel"},
          Case{&MainPanel::upgradeBtn, "UpgradePanel"}, Case{&MainPanel::packBtn, "PackPanel"},
          Case{&MainPanel::settingBtn, "SettingPanel"}, Case{&MainPanel::signBtn, "SignPanel"},
          Case{&MainPanel::turnBtn, "TurnPanel"}}) {
        click(main->*c.button);
        const BasePanel* p = UIManager::Instance().FindPanel(c.panel);
        ASSERT_NE(p, nullptr) << c.panel;
        EXPECT_TRUE(p->entity().activeSelf()) << c.panel;
    }
}

TEST_F(MenuPanelsTest, EscapeClosesTheTopDialogAsItsCloseControlWouldAndLeavesTheMenu) {
    MainPanel* main = menu();
    ASSERT_NE(main, nullptr);
    auto& input = world.service<platform::Input>();
    auto escape = [&] {
        input.setKey(platform::Key::Escape, true);
        frame();
        input.setKey(platform::Key::Escape, false);
        frame();
    };
    for (std::string_view type :
         {"LevelPanel", "GetCoinsPanel", "BrawnPanel", "ShopPanel", "UpgradePanel", "PackPanel",
          "SettingPanel", "SignPanel", "TurnPanel"}) {
        SCOPED_TRACE(type);
        UIManager::Instance().ShowPanel(type);
        frame(); // it binds its buttons when it starts
        escape();
        const BasePanel* p = UIManager::Instance().FindPanel(type);
        EXPECT_TRUE(!p || p->hiding()) << "closed";
        EXPECT_TRUE(runUntil([&] { return !UIManager::Instance().FindPanel(type); }, 3.0));
        EXPECT_NE(shown<MainPanel>(), nullptr) << "the menu stays";
    }
    // Two dialogs: only the top one closes.
    UIManager::Instance().ShowPanel("LevelPanel");
    UIManager::Instance().ShowPanel("BrawnPanel");
    frame();
    escape();
    EXPECT_EQ(shown<BrawnPanel>(), nullptr);
    EXPECT_NE(shown<LevelPanel>(), nullptr);
    escape();
    EXPECT_EQ(shown<LevelPanel>(), nullptr);
    escape();
    EXPECT_NE(shown<MainPanel>(), nullptr) << "nothing to close over the menu";
}

TEST_F(MenuPanelsTest, TheHostsPictureFadesInOverTheBackground) {
    MainPanel* main = menu();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->bgImg->color(), glm::vec4(0.0f)) << "transparent black until the answer";
    // Slot 3 is the picture the menu asks for with CustomizeImg "3". The 4 x 4 size is checked at
    // the end to tell the host's picture from any other sprite.
    host.picture(3, ScriptedHost::pngBase64(4, 4));
    run(1.1);
    EXPECT_EQ(main->bgImg->color(), glm::vec4(1.0f));
    ASSERT_NE(main->bgImg->sprite(), nullptr);
    EXPECT_EQ(main->bgImg->sprite()->rect().size(), glm::vec2(4.0f));
}

// --------------------------------------------------------------------------- level map

TEST_F(MenuPanelsTest, OnlyTheUnlockedLevelsCanBeStarted) {
    // The counts cover nothing unlocked, the first level, a middle one, the last one, and 21, the
    // count once all twenty are won. At 20 and 21 every button is open and the unlock button must
    // be gone.
    for (int levels : {0, 1, 7, 20, 21}) {
        SCOPED_TRACE(levels);
        BrawnManager::ResetStatics();
        UIManager::ResetStatics();
        BrawnManager::Instance().Levels(levels);
        LevelPanel* m = map();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->levelButtons.size(), 20u);
        for (int n = 1; n <= 20; ++n) {
            EXPECT_EQ(unlocked(*m, n), n <= levels) << n;
            EXPECT_EQ(levelButton(*m, n).name(), "Level" + std::to_string(n));
            EXPECT_EQ(levelButton(*m, n).getComponent<LevelButton>()->levelID, n);
        }
        EXPECT_EQ(visible(m->UnlockBtn), levels < 20) << "nothing left to unlock";
    }
}

// Number 5 is level 2, sub-level 2, since numbers 1 to 3 belong to level 1 and number 4 is level
// 2, sub-level 1. The panels close at the click, while the scene changes only in the following
// step.
TEST_F(MenuPanelsTest, StartingALevelSpendsOneStaminaAndLoadsTheBattle) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Levels(6);
    wallet.Brawns(1);
    LevelPanel* m = map();
    ASSERT_NE(m, nullptr);
    click(levelButton(*m, 5).getComponent<platform::Button>());
    EXPECT_EQ(wallet.Brawns(), 0);
    EXPECT_EQ(wallet.tempLevelId, 5);
    EXPECT_EQ(GameLevel::current_level_id, 2);
    EXPECT_EQ(GameLevel::current_sub_level_id, 2);
    EXPECT_EQ(shown<MainPanel>(), nullptr);
    EXPECT_EQ(shown<LevelPanel>(), nullptr);
    world.step(0.0f);
    EXPECT_EQ(world.sceneName(), "LoadScene");
}

TEST_F(MenuPanelsTest, WithoutStaminaALevelOpensTheStaminaDialogAndSpendsNothing) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Levels(3);
    wallet.Brawns(0);
    LevelPanel* m = map();
    ASSERT_NE(m, nullptr);
    click(levelButton(*m, 2).getComponent<platform::Button>());
    frame();
    EXPECT_EQ(wallet.Brawns(), 0);
    EXPECT_NE(shown<BrawnPanel>(), nullptr);
    EXPECT_NE(shown<LevelPanel>(), nullptr);
    // Checks that no load is waiting, which the scene name alone would not show, as it changes
    // only when a step carries the load out.
    EXPECT_FALSE(world.sceneLoadPending());
    EXPECT_EQ(world.sceneName(), "MainScene");
}

TEST_F(MenuPanelsTest, PagingWrapsRoundBothWays) {
    LevelPanel* m = map();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->pages.size(), 2u);
    // Gives the page number only when exactly one page is active. None or two at once give -1, so
    // a page left showing under another fails the test.
    auto page = [&] {
        int shownPage = -1, count = 0;
        for (std::size_t i = 0; i < m->pages.size(); ++i)
            if (m->pages[i]->activeSelf()) shownPage = static_cast<int>(i), ++count;
        return count == 1 ? shownPage : -1;
    };
    EXPECT_EQ(page(), 0);
    sent();
    click(m->PrevBtn);
    EXPECT_EQ(page(), 1) << "back from the first page: the last";
    EXPECT_EQ(m->pageText->text(), "2/2");
    EXPECT_TRUE(has(sent(), "ADShowNative", "101")) << "AdCom at each page turn";
    click(m->NextBtn);
    EXPECT_EQ(page(), 0) << "on from the last page: the first";
    click(m->NextBtn);
    EXPECT_EQ(page(), 1);
}

TEST_F(MenuPanelsTest, ALockedLevelShowsItsNumberAndShakesWithASoundWhenTapped) {
    BrawnManager::Instance().Levels(3);
    LevelPanel* m = map();
    ASSERT_NE(m, nullptr);
    for (int n : {4, 13, 20}) {
        SCOPED_TRACE(n);
        platform::Entity* lock = levelButton(*m, n).child(1);
        ASSERT_NE(lock, nullptr);
        const platform::Entity* number = lock->find("Number");
        ASSERT_NE(number, nullptr) << "the number shows over the lock's shade";
        EXPECT_EQ(number->getComponent<platform::TextLabel>()->text(), std::to_string(n));
    }
    const BKMusic* music = BKMusic::Instance();
    ASSERT_NE(music, nullptr);
    auto knocks = [&] {
        for (const auto& c : music->PlayedCounts())
            if (c.clip == LevelPanel::kLockedSound) return c.played;
        return 0;
    };
    auto* rt = levelButton(*m, 5).getComponent<platform::RectTransform>();
    const glm::vec2 rest = rt->anchoredPosition();
    const int brawns = BrawnManager::Instance().Brawns();
    click(levelButton(*m, 5).child(1)->getComponent<platform::Button>());
    EXPECT_EQ(knocks(), 1);
    float swing = 0.0f;
    for (int i = 0; i < 12; ++i) {
        frame();
        swing = std::max(swing, std::abs(rt->anchoredPosition().x - rest.x));
    }
    EXPECT_GT(swing, 5.0f) << "it shakes";
    run(LevelPanel::kShakeSeconds);
    EXPECT_EQ(rt->anchoredPosition(), rest) << "and comes back to rest";
    EXPECT_EQ(BrawnManager::Instance().Brawns(), brawns) << "and starts nothing";
    EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(MenuPanelsTest, ThePageArrowPastAnEndIsFaded) {
    LevelPanel* m = map();
    ASSERT_NE(m, nullptr);
    auto alpha = [](const platform::Ref<platform::Button>& b) {
        return b->entity().child(0)->getComponent<platform::Image>()->color().w;
    };
    EXPECT_EQ(alpha(m->PrevBtn), LevelPanel::kEndArrowAlpha) << "first page";
    EXPECT_EQ(alpha(m->NextBtn), 1.0f);
    click(m->NextBtn);
    EXPECT_EQ(alpha(m->PrevBtn), 1.0f) << "last page";
    EXPECT_EQ(alpha(m->NextBtn), LevelPanel::kEndArrowAlpha);
}

// --------------------------------------------------------------------------- unlock

TEST_F(MenuPanelsTest, AnUnlockVideoOpensTheNextLevelWhileTheMapIsOpenAndOnlyOnce) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Levels(3);
    LevelPanel* m = map();
    ASSERT_NE(m, nullptr);
    click(m->UnlockBtn);
    frame();
    UnlockPanel* unlock = shown<UnlockPanel>();
    ASSERT_NE(unlock, nullptr);
    // Clears the calls made while the dialogs opened, so the video request found next comes from
    // the click.
    sent();
    click(unlock->unLockBtn);
    EXPECT_TRUE(has(sent(), "TestADShowVideo", "unLock"));

    host.videoFail();
    frame();
    EXPECT_EQ(wallet.Levels(), 3);
    EXPECT_TRUE(has(sent(), "ADShowAlert", "Unlock level failed!"));
    EXPECT_NE(shown<UnlockPanel>(), nullptr) << "a failure leaves the dialog open";

    click(unlock->unLockBtn);
    host.videoSuccess();
    host.videoSuccess(); // the host answers twice
    frame();
    EXPECT_EQ(wallet.Levels(), 4);
    EXPECT_EQ(stored("TestLevels"), 4);
    // This is the same map object that was opened before the video, so the grant has to refresh
    // its buttons in place.
    EXPECT_TRUE(unlocked(*m, 4));
    EXPECT_FALSE(unlocked(*m, 5));
    EXPECT_EQ(shown<UnlockPanel>(), nullptr);
    // The list was last emptied after the failure, so the single alert belongs to the success, and
    // the host's second answer must add none.
    EXPECT_EQ(count(sent(), "ADShowAlert"), 1);
}

TEST_F(MenuPanelsTest, AnUnlockGrantedAfterItsDialogAndSceneAreGoneStillCounts) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Levels(3);
    // Starting level 1 below costs a stamina; with an empty wallet the click would open the
    // stamina dialog and the map would stay.
    wallet.Brawns(5);
    LevelPanel* m = map();
    ASSERT_NE(m, nullptr);
    click(m->UnlockBtn);
    frame();
    // No automatic video answer is set, so the request stays open until videoSuccess() further
    // down.
    click(shown<UnlockPanel>()->unLockBtn);
    // The player closes the dialog and starts a battle before the video ends.
    click(shown<UnlockPanel>()->closeBtn);
    click(levelButton(*m, 1).getComponent<platform::Button>());
    world.step(0.0f);
    // A closed panel lives on while it hides, so time must pass before live() can confirm that
    // both are gone.
    run(1.0);
    EXPECT_EQ(live<UnlockPanel>(), nullptr);
    EXPECT_EQ(live<LevelPanel>(), nullptr);
    ASSERT_EQ(world.sceneName(), "LoadScene");
    // Empties the log, so the search for "dropped" covers only what is written from the late
    // answer on.
    platform::Log::drain();

    host.videoSuccess();
    frame();
    EXPECT_EQ(wallet.Levels(), 4);
    EXPECT_FALSE(platform::Log::contains("dropped"));
    EXPECT_EQ(live<LevelPanel>(), nullptr) << "no map is made to be refreshed";
}

} // namespace
