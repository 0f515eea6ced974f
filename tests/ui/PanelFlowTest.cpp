// The panels around the battle and the scene chain, over the shipped scenes and templates.

#include "battle/BattleTally.h"
#include "battle/GameLevel.h"
#include "battle/GameOver.h"
#include "battle/OldUIManager.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "platform/host/Base64.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"
#include "ui/PanelWorldFixture.h"
#include "ui/panels/BrawnPanel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LoadPanel.h"
#include "ui/panels/LostPanel.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/ShopPanel.h"
#include "ui/panels/StartPanel.h"
#include "ui/panels/WinPanel.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using platform::Log;
using platform::PrefsStore;
using GameState = OldUIManager::GameState;

namespace {

constexpr int kWeapons = 4; // attribute id of the weapons

class PanelFlowTest : public PanelWorldTest {
protected:
    void SetUp() override {
        PanelWorldTest::SetUp();
        returningPlayer();
    }

    // Level number n (1..20) as the level select would enter it.
    void battle(int n) {
        start("MainScene");
        enterBattle(n);
    }
    static std::string pictureBytes() {
        std::ifstream in(std::string(TANK_TEST_FIXTURES) + "/ui/Textures/bar.png",
                         std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int items(int num) {
        return PrefsStore::instance().getInt("ItemNum" + std::to_string(num));
    }
};

// ------------------------------------------------------------------------------ the HUD

TEST_F(PanelFlowTest, ItemsSpendOneStoredItemAndRestartTheirTimer) {
    battle(1);
    GamePanel* hud = shown<GamePanel>();
    ASSERT_NE(hud, nullptr);
    Log::drain();

    // None stored: the shop opens over the running battle and nothing changes.
    click(hud->firepowerBtn.get());
    EXPECT_EQ(items(GamePanel::FirePower), 0);
    EXPECT_EQ(OldUIManager::firePowerProp, 0.0f);
    EXPECT_TRUE(Log::contains("强火力"));
    EXPECT_NE(shown<ShopPanel>(), nullptr);
    // The shop does not pause the battle, unlike the pause panel.
    EXPECT_EQ(world.time().timeScale, 1.0f);
    UIManager::Instance().HidePanel<ShopPanel>();

    PrefsStore::instance().setInt("ItemNum0", 1);
    click(hud->firepowerBtn.get());
    EXPECT_EQ(items(GamePanel::FirePower), 0);
    // The value is the share of the effect's time still left: 1 when it has just started, falling
    // to 0.
    EXPECT_EQ(OldUIManager::firePowerProp, 1.0f);
    EXPECT_EQ(hud->firepowerNum->text(), "0");

    // A shield that still runs starts its 10 s over; it does not add up to 20.
    PrefsStore::instance().setInt("ItemNum2", 3);
    click(hud->shieldBtn.get());
    run(4.0);
    // After 4 of its 10 s the shield has 6 / 10 = 0.6 left. The tolerance of 0.02 is 0.2 s, room
    // for whole frames.
    EXPECT_NEAR(OldUIManager::shieldProp, 0.6f, 0.02f);
    click(hud->shieldBtn.get());
    EXPECT_EQ(OldUIManager::shieldProp, 1.0f);
    // Two uses took the stored count from 3 to 1, although the second came while the first still
    // ran.
    EXPECT_EQ(hud->shieldNum->text(), "1");

    PlayerManager::playerHP = 50.0f;
    PrefsStore::instance().setInt("ItemNum1", 1);
    click(hud->fixboxBtn.get());
    // One repair box adds 10 to the life: 50 + 10 = 60.
    EXPECT_EQ(PlayerManager::playerHP, 60.0f);
    EXPECT_EQ(hud->fixboxNum->text(), "0");
}

TEST_F(PanelFlowTest, TheTankPictureFollowsTheAttributeLevels) {
    struct Case {
        int all;     // every attribute at this level
        int weapons; // then the weapons level
        int picture;
    };
    // Weapons at 7 and 8 mark the border between pictures 0 and 1. Picture 2 appears with
    // everything at 15, and weapons at 15 are not enough for it: with the others at 3 the picture
    // stays 1.
    const Case cases[] = {{15, 15, 2}, {0, 0, 0}, {0, 7, 0}, {0, 8, 1}, {14, 14, 1}, {3, 15, 1}};
    for (const Case& c : cases) {
        PlayerAttribute& a = UserData::Instance().player_attribute;
        for (int id = 0; id < PlayerAttribute::kAttributeCount; ++id)
            a.setAttributeByPropId(id, id == kWeapons ? c.weapons : c.all, 1.0f);
        EXPECT_EQ(GamePanel::TankPictureIndex(), c.picture) << c.all << "/" << c.weapons;
    }
    // The HUD reads the levels the battle stored: weapons 15, the others 3.
    for (int id = 0; id < PlayerAttribute::kAttributeCount; ++id)
        PrefsStore::instance().setInt("TankUpgradeNum" + std::to_string(id),
                                      id == kWeapons ? 15 : 3);
    // The levels are stored before the battle starts, because the battle loads them from there and
    // the HUD picks its picture from the result.
    battle(1);
    GamePanel* hud = shown<GamePanel>();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->tanks.size(), 3u);
    ASSERT_TRUE(hud->tank);
    // Weapons 15 with the others at 3 is the last case of the table above, so picture 1 is due.
    EXPECT_EQ(hud->tank->spritePath(), hud->tanks[1]);
    EXPECT_NE(hud->tank->sprite(), nullptr) << "the picture exists";
}

TEST_F(PanelFlowTest, HudShowsCoinsAndWavesAndTheLifeBarAlsoWhilePaused) {
    battle(2);
    GamePanel* hud = shown<GamePanel>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->waver->text(),
              "Waver1/" + std::to_string(GameLevel::current_sub_level_info->wave_num));
    BrawnManager::Instance().Coins(250);
    hud->RefState();
    EXPECT_EQ(hud->gold->text(), "Coins:250");
    LanguageManager::mLanguage = Language::Chinese;
    hud->RefState();
    EXPECT_EQ(hud->gold->text(), "金币:250");

    // The counter follows the wave director with no pickup to refresh it.
    LanguageManager::mLanguage = Language::English;
    const int waves = GameLevel::current_sub_level_info->wave_num;
    ASSERT_GT(waves, 1);
    NPCManager::currentWaveNum = waves;
    frame();
    EXPECT_EQ(hud->waver->text(), "Waver" + std::to_string(waves) + "/" + std::to_string(waves));

    click(hud->pauseBtn.get());
    ASSERT_EQ(world.time().timeScale, 0.0f);
    PlayerManager::playerHP = 25.0f;
    frame();
    EXPECT_FLOAT_EQ(hud->hpBar->fillAmount(), 0.25f);
}

TEST_F(PanelFlowTest, LifeBarFlashesOnAHitAndFadesBackEvenWhenPausedAtOnce) {
    battle(1);
    GamePanel* hud = shown<GamePanel>();
    ASSERT_NE(hud, nullptr);
    // The tank is not there as soon as the scene is. Damage done before it exists with some life
    // would prove nothing.
    ASSERT_TRUE(
        runUntil([] { return PlayerManager::playerTransform && PlayerManager::playerHP > 0; }));
    // An invincible tank would take no damage, and the flash under test would never start.
    PlayerManager::tankInvincible = false;
    // The bar's own colour has to be read before the first drop in life, since it is what every
    // later colour is compared with.
    const glm::vec4 rest = hud->hpBar->color();
    frame();

    // A repair raises the life: no flash (after the drop before it has faded).
    PlayerManager::playerHP -= 20.0f;
    frame();
    // Waits out the flash of the 20 points just taken, or its remains would be mistaken for a
    // flash caused by the repair.
    run(GamePanel::kHitFlashSeconds + 0.1);
    // 10 points fit into the 20 just lost, so the life really rises and is not cut off at its
    // maximum.
    PlayerManager::AddHP(10.0f);
    frame();
    EXPECT_EQ(hud->hpBar->color(), rest);

    const float before = PlayerManager::playerHP;
    PlayerManager::ApplyNPCDamage(5.0f);
    ASSERT_LT(PlayerManager::playerHP, before);
    frame();
    const glm::vec4 lit = hud->hpBar->color();
    // The flash is measured on the green channel, which must rise by more than 0.5; the alpha must
    // not change.
    EXPECT_GT(lit.y, rest.y + 0.5f) << "brighter than the bar's own colour";
    EXPECT_EQ(lit.w, rest.w);

    // The game stops right after the hit; the flash still runs out on the real clock.
    click(hud->pauseBtn.get());
    ASSERT_EQ(world.time().timeScale, 0.0f);
    // Halfway through, the colour must lie strictly between lit and rest, which shows a fade and
    // not a jump. The second half runs 0.05 s over, so rounding to frames cannot leave a trace of
    // it.
    run(GamePanel::kHitFlashSeconds / 2);
    const glm::vec4 half = hud->hpBar->color();
    EXPECT_LT(half.y, lit.y);
    EXPECT_GT(half.y, rest.y);
    run(GamePanel::kHitFlashSeconds / 2 + 0.05);
    EXPECT_EQ(hud->hpBar->color(), rest);
}

// ------------------------------------------------------------------------------- pause

TEST_F(PanelFlowTest, PauseStopsTheClockResumeRestartsItAndHomeLoadsTheHomeScene) {
    battle(1);
    sent();
    click(shown<GamePanel>()->pauseBtn.get());
    PausePanel* pause = shown<PausePanel>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    auto calls = sent();
    EXPECT_TRUE(has(calls, "ADShowNative", "101") && has(calls, "TestADInterstitial")) << "AdPause";
    // Its buttons show at once: they do not pop in on the stopped game clock.
    run(0.5);
    EXPECT_FLOAT_EQ(pause->resumeBtn->entity().transform().localScale().x, 1.0f);
    // Game time is compared exactly: a paused second may not add even a fraction to it.
    const double gameTime = world.time().time;
    run(1.0);
    EXPECT_EQ(world.time().time, gameTime);

    click(pause->resumeBtn.get());
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_TRUE(has(sent(), "ADShowNative", "108")) << "AdInGame";
    // Resuming restarts the clock at the click, but the panel lives on while it hides. Waiting for
    // it to go means the next click on pause brings up a new one.
    EXPECT_TRUE(runUntil([&] { return !live<PausePanel>(); }, 2.0));

    click(shown<GamePanel>()->pauseBtn.get());
    frame(); // a new dialog binds its buttons when it starts
    const int brawns = BrawnManager::Instance().Brawns();
    click(shown<PausePanel>()->homeBtn.get());
    EXPECT_TRUE(has(sent(), "ADShowNative", "106")) << "AdHome";
    world.step(0.0f); // the load happens at the end of the frame; the starter runs next frame
    frame();
    EXPECT_EQ(world.sceneName(), "LoadHomeScene");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), brawns) << "home is free";
    // The home scene passes on to the menu by itself; six seconds is a generous limit for its
    // loading.
    EXPECT_TRUE(runUntil([&] { return world.sceneName() == "MainScene"; }, 6.0));
    EXPECT_EQ(OldUIManager::gameState, GameState::GameMenu);
}

TEST_F(PanelFlowTest, RestartFromPauseWithoutStaminaKeepsTheGamePaused) {
    // An empty wallet does not stop battle(), which enters the level without paying.
    BrawnManager::Instance().Brawns(0);
    battle(1);
    click(shown<GamePanel>()->pauseBtn.get());
    // The dialog binds its buttons when it starts, so a click before this frame would go nowhere.
    frame();
    Log::drain();
    click(shown<PausePanel>()->restartBtn.get());
    EXPECT_NE(shown<BrawnPanel>(), nullptr);
    EXPECT_EQ(world.time().timeScale, 0.0f) << "no battle runs on behind the dialogs";
    // A load requested by the click would be carried out in this frame, so the scene name below
    // proves that none was.
    frame();
    EXPECT_EQ(world.sceneName(), "GameScene");
    EXPECT_NE(shown<PausePanel>(), nullptr);

    // With one point the same button now pays it, 1 to 0, restarts the clock and requests the
    // loading scene. The dialog opened by the failed try does not stand in the way.
    BrawnManager::Instance().Brawns(1);
    click(shown<PausePanel>()->restartBtn.get());
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 0);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    world.step(0.0f);
    EXPECT_EQ(world.sceneName(), "LoadScene");
}

// Every dialog reachable from the pause dialog comes and goes while the game clock stands,
// and one on its way out lets touches through to the pause dialog's buttons.
TEST_F(PanelFlowTest, DialogsOverThePauseGoAwayOnTheStoppedClockAndFreeThePauseButtons) {
    struct Case {
        const char* how;
        std::function<void(BrawnPanel&)> close;
    };
    const Case cases[] = {
        {"closed", [](BrawnPanel& p) { click(p.noBtn); }},
        {"video watched",
         [this](BrawnPanel& p) {
             click(p.freeBtn);
             host.videoSuccess();
             frame();
         }},
    };
    BrawnManager::Instance().Brawns(0);
    battle(1);
    click(shown<GamePanel>()->pauseBtn.get());
    frame();
    PausePanel* pause = shown<PausePanel>();
    ASSERT_NE(pause, nullptr);
    platform::UiSystem& ui = world.service<platform::UiSystem>();
    const auto hitsResume = [&] {
        const glm::vec2 at =
            pause->resumeBtn->entity().getComponent<platform::RectTransform>()->screenCenter();
        for (const platform::Entity* e = ui.raycast(at); e; e = e->parent())
            if (e == &pause->resumeBtn->entity()) return true;
        return false;
    };
    ASSERT_TRUE(hitsResume());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        BrawnManager::Instance().Brawns(0);
        click(pause->restartBtn);
        run(0.6);
        BrawnPanel* brawn = shown<BrawnPanel>();
        ASSERT_NE(brawn, nullptr);
        EXPECT_FLOAT_EQ(brawn->freeBtn->entity().transform().localScale().x, 1.0f);
        EXPECT_FALSE(hitsResume()) << "the dialog over the pause takes the touch";
        c.close(*brawn);
        EXPECT_TRUE(hitsResume()) << "a dialog on its way out takes no touch";
        EXPECT_TRUE(runUntil([&] { return !live<BrawnPanel>(); }, 1.0));
        EXPECT_EQ(world.time().timeScale, 0.0f);
        EXPECT_EQ(shown<PausePanel>(), pause);
    }
    click(pause->resumeBtn);
    EXPECT_TRUE(runUntil([&] { return !live<PausePanel>(); }, 1.0));
}

TEST_F(PanelFlowTest, EscapeTogglesThePauseOnlyInARunningBattle) {
    battle(1);
    auto& input = world.service<platform::Input>();
    input.setKey(platform::Key::Escape, true);
    frame();
    EXPECT_NE(shown<PausePanel>(), nullptr) << "the HUD hears Escape";
    EXPECT_EQ(world.time().timeScale, 0.0f);
    // The key has to be released, with a frame in between, for the next press to count as a new
    // one.
    input.setKey(platform::Key::Escape, false);
    frame();
    input.setKey(platform::Key::Escape, true);
    frame();
    EXPECT_EQ(world.time().timeScale, 1.0f) << "and again resumes";
    input.setKey(platform::Key::Escape, false);
    ASSERT_TRUE(runUntil([&] { return !live<PausePanel>(); }, 2.0));

    // Returns true when it has put the pause up and false when there was nothing for it to do. The
    // wait before it matters, since a panel still hiding could blur the answer.
    EXPECT_TRUE(PausePanel::PauseRunningBattle());
    EXPECT_FALSE(PausePanel::PauseRunningBattle()) << "already up";
    PausePanel::TogglePause();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_TRUE(runUntil([&] { return !live<PausePanel>(); }, 2.0));
    // Once the battle is won it is no longer running, so the toggle must not bring up a pause
    // panel.
    OldUIManager::gameState = GameState::GameWin;
    PausePanel::TogglePause();
    EXPECT_FALSE(live<PausePanel>());
}

TEST_F(PanelFlowTest, EscapeClosesADialogOverThePauseBeforeItResumes) {
    BrawnManager::Instance().Brawns(0);
    battle(1);
    auto& input = world.service<platform::Input>();
    auto escape = [&] {
        input.setKey(platform::Key::Escape, true);
        frame();
        input.setKey(platform::Key::Escape, false);
        frame();
    };
    escape();
    ASSERT_NE(shown<PausePanel>(), nullptr);
    click(shown<PausePanel>()->restartBtn.get());
    frame();
    ASSERT_NE(shown<BrawnPanel>(), nullptr) << "no stamina: the stamina dialog";
    escape();
    EXPECT_EQ(shown<BrawnPanel>(), nullptr) << "Escape closes the stamina dialog";
    EXPECT_NE(shown<PausePanel>(), nullptr) << "and leaves the pause dialog under it";
    EXPECT_EQ(world.time().timeScale, 0.0f);
    escape();
    EXPECT_EQ(shown<PausePanel>(), nullptr);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

// ----------------------------------------------------------------------- result panels

TEST_F(PanelFlowTest, WinningUnlocksTheNextLevelOnlyTheFirstTime) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Levels(3);
    battle(3);
    // Showing the panel is what records the win: the checks follow with no frame in between. Level
    // 3 is the newest one unlocked, so the count goes from 3 to 4, and the host is told the number
    // of the level played.
    UIManager::Instance().ShowPanel<WinPanel>();
    EXPECT_EQ(wallet.Levels(), 4);
    EXPECT_EQ(OldUIManager::gameState, GameState::GameWin);
    const auto calls = sent();
    EXPECT_TRUE(has(calls, "TestADShowNative", "103")) << "AdWin";
    EXPECT_TRUE(has(calls, "onReqOperate", "3"));
    UIManager::Instance().ShowPanel<WinPanel>(); // replaying level 3 with 4 unlocked
    EXPECT_EQ(wallet.Levels(), 4);
}

TEST_F(PanelFlowTest, TheWinPanelShowsTheBattlesCoinsAndKillsAndStarsForTheLifeLeft) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Coins(500); // brought from earlier battles: not this one's
    battle(1);
    run(4.0);                        // the first units arrive, one a second
    int killed = BattleTally::kills; // the tank's gun may have been first
    const int before = killed;
    for (auto& slot : NPCManager::SceneNpc)
        if (NPC* unit = slot.get(); unit && unit->entity().activeInHierarchy()) {
            unit->entity().sendMessage("ApplyPlayDamage", 100000);
            ++killed;
        }
    ASSERT_GT(killed, before);
    wallet.AddCoins(30);
    const int earned = wallet.Coins() - 500;
    struct Case {
        float hp;
        const char* stars; // lit (*) or dim (.)
    };
    for (const Case& c : {Case{100.0f, "***"}, Case{67.0f, "***"}, Case{66.0f, "**."},
                          Case{34.0f, "**."}, Case{33.0f, "*.."}, Case{1.0f, "*.."}}) {
        SCOPED_TRACE(c.hp);
        PlayerManager::playerMaxHP = 100.0f;
        PlayerManager::playerHP = c.hp;
        WinPanel* win = UIManager::Instance().ShowPanel<WinPanel>();
        ASSERT_NE(win, nullptr);
        ASSERT_EQ(win->stars.size(), 3u);
        std::string lit;
        for (const auto& star : win->stars) lit += star->color() == WinPanel::kStarLit ? '*' : '.';
        EXPECT_EQ(lit, c.stars);
        ASSERT_NE(win->earnedText.get(), nullptr);
        EXPECT_EQ(win->earnedText->text(),
                  "Coins +" + std::to_string(earned) + "    Kills " + std::to_string(killed));
    }
}

TEST_F(PanelFlowTest, NextSpendsAStaminaAndLoadsTheFollowingSubLevel) {
    struct Case {
        int levels, played, brawns;
        // The pair is the level and the sub-level: number 4 is the pair 2 and 1.
        std::optional<std::pair<int, int>> entered; // empty: nothing loads
        int tempAfter;
    };
    const Case cases[] = {
        {4, 3, 1, std::pair{2, 1}, 4},   // 1 stamina left: 0 and the next level
        {21, 20, 2, std::pair{1, 1}, 1}, // all twenty won: level 1, sub-level 1
        {21, 5, 2, std::pair{1, 1}, 1},  // a replay with all won also starts over
        {4, 3, 0, std::nullopt, 3},      // no stamina: the stamina dialog, nothing changes
    };
    for (const Case& c : cases) {
        // Each case starts from clean statics, and the wallet is fetched only after the resets.
        // Otherwise a result panel or a sub-level of the previous case would carry over.
        resetGameStatics();
        UIManager::ResetStatics();
        // Marks the store as already set up. Without the mark, the menu that battle() passes
        // through would put back the stamina and levels of a fresh installation over this case's
        // values.
        PrefsStore::instance().setInt("FirstTestValue", 1);
        BrawnManager& wallet = BrawnManager::Instance();
        wallet.Levels(c.levels);
        wallet.Brawns(c.brawns);
        battle(c.played);
        UIManager::Instance().ShowPanel<WinPanel>();
        frame();
        // Taken after the panel is shown, because showing it may itself unlock a level. Next()
        // must leave the count as it finds it.
        const int levelsAfterWin = wallet.Levels();
        const int level = GameLevel::current_level_id, sub = GameLevel::current_sub_level_id;
        shown<WinPanel>()->Next();
        // Carries out a load if Next() asked for one; in the case without stamina the scene stays
        // as it was.
        world.step(0.0f);
        EXPECT_EQ(wallet.tempLevelId, c.tempAfter) << c.played;
        EXPECT_EQ(wallet.Levels(), levelsAfterWin);
        if (c.entered) {
            EXPECT_EQ(wallet.Brawns(), c.brawns - 1);
            EXPECT_EQ(world.sceneName(), "LoadScene");
            EXPECT_EQ(GameLevel::current_level_id, c.entered->first);
            EXPECT_EQ(GameLevel::current_sub_level_id, c.entered->second);
        } else {
            EXPECT_EQ(wallet.Brawns(), 0);
            EXPECT_EQ(world.sceneName(), "GameScene");
            EXPECT_EQ(GameLevel::current_level_id, level);
            EXPECT_EQ(GameLevel::current_sub_level_id, sub);
            EXPECT_NE(shown<WinPanel>(), nullptr) << "the panel stays";
        }
    }
}

TEST_F(PanelFlowTest, ResultPanelsRestartForAStaminaAndGoHomeForFree) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.Brawns(2);
    battle(4);
    // Shown directly, without destroying the tank: the panel itself must set the state to GameOver
    // and report the level number.
    UIManager::Instance().ShowPanel<LostPanel>();
    EXPECT_EQ(OldUIManager::gameState, GameState::GameOver);
    auto calls = sent();
    EXPECT_TRUE(has(calls, "TestADShowNative", "104") && has(calls, "onReqOperate", "4"));
    run(1.0); // the buttons pop in on the running clock
    LostPanel* lost = shown<LostPanel>();
    ASSERT_NE(lost, nullptr);
    EXPECT_FLOAT_EQ(lost->homeBtn->entity().transform().localScale().x, 1.0f);
    click(lost->homeBtn.get());
    EXPECT_EQ(wallet.Brawns(), 2);
    world.step(0.0f);
    EXPECT_EQ(world.sceneName(), "LoadHomeScene");

    // Enters the level again from the menu scene, so the win panel is tested on a new battle and
    // not on the remains of the lost one.
    battle(4);
    UIManager::Instance().ShowPanel<WinPanel>();
    shown<WinPanel>()->Restart();
    EXPECT_EQ(wallet.Brawns(), 1);
    world.step(0.0f);
    EXPECT_EQ(world.sceneName(), "LoadScene");
    // The loading scene goes on to the battle by itself. Level 4 must come back as the pair 2 and
    // 1, the same sub-level that was left.
    EXPECT_TRUE(runUntil([&] { return world.sceneName() == "GameScene"; }, 6.0));
    EXPECT_EQ(GameLevel::current_level_id, 2);
    EXPECT_EQ(GameLevel::current_sub_level_id, 1);
    EXPECT_FALSE(live<WinPanel>()) << "the loading scene cleared it away";
    EXPECT_TRUE(Log::contains("关卡:4"));
}

// The result overlay's freeze, which the shipped result panels do not carry.
TEST_F(PanelFlowTest, AGameOverOverlayFreezesTheClockAndRecordsOnlyAWin) {
    battle(5);
    // The loss comes first on purpose: the record must still be 0 after it. The win then sets it
    // to 2, because number 5 is level 2, sub-level 2.
    for (const GameState state : {GameState::GameOver, GameState::GameWin}) {
        // The state is set before the overlay starts, as the component decides from it whether to
        // record a win.
        OldUIManager::gameState = state;
        platform::Entity& overlay = world.createEntity("Overlay");
        overlay.addComponent<GameOver>();
        frame();
        EXPECT_EQ(world.time().timeScale, 0.0f);
        EXPECT_EQ(UserData::Instance().max_passed_sub_level_id,
                  state == GameState::GameWin ? 2 : 0);
        // Removing the overlay has to give the clock back, or the second round would start frozen
        // and its check of 0 would prove nothing.
        world.destroy(overlay);
        frame();
        EXPECT_EQ(world.time().timeScale, 1.0f);
    }
    EXPECT_EQ(UserData::Instance().max_passed_level_id, 2);
}

// ----------------------------------------------------------------------------- revive

TEST_F(PanelFlowTest, ReviveOncePerBattleBringsTheTankBackWithItsSkill) {
    battle(1);
    frame();
    // Far more than the tank's 100 points, so a single hit ends the battle. The lost panel follows
    // a little later, hence the wait.
    PlayerManager::ApplyNPCDamage(1000.0f);
    ASSERT_TRUE(runUntil([&] { return shown<LostPanel>() != nullptr; }, 2.0));
    frame();
    LostPanel* lost = shown<LostPanel>();
    sent();

    // From here each video request is answered by itself, so the click and one frame cover both
    // the request and its failure.
    host.setAuto(ScriptedHost::VideoAnswer::Fail, std::nullopt, "none");
    click(lost->reviveBtn.get());
    frame();
    auto calls = sent();
    EXPECT_TRUE(has(calls, "TestADShowVideo", "Revive"));
    EXPECT_TRUE(has(calls, "ADShowAlert", "Revive failed!"));
    EXPECT_NE(shown<LostPanel>(), nullptr) << "a failed video leaves the panel";
    EXPECT_EQ(OldUIManager::gameState, GameState::GameOver);

    host.setAuto(ScriptedHost::VideoAnswer::Success, std::nullopt, "none");
    click(lost->reviveBtn.get());
    frame();
    EXPECT_EQ(OldUIManager::gameState, GameState::run);
    EXPECT_TRUE(lost->hiding());
    // The state changes in the frame of the answer; the tank, its life and the skill are checked
    // one frame later.
    frame();
    EXPECT_EQ(PlayerManager::playerHP, 100.0f);
    EXPECT_EQ(PlayerManager::playerMaxHP, 100.0f);
    EXPECT_TRUE(PlayerManager::playerTransform->activeSelf());
    EXPECT_FALSE(OldUIManager::useSkill) << "the skill volley was fired";
    EXPECT_EQ(PlayerManager::playerState, PlayerState::wait);

    // The second loss of the battle offers no revive.
    ASSERT_TRUE(runUntil([&] { return !live<LostPanel>(); }, 2.0));
    sent();
    PlayerManager::ApplyNPCDamage(1000.0f);
    ASSERT_TRUE(runUntil([&] { return shown<LostPanel>() != nullptr; }, 2.0));
    run(1.0);
    EXPECT_FALSE(shown<LostPanel>()->reviveBtn->entity().activeSelf());
    // Called directly, past the hidden button, to show that the method itself refuses a second
    // revive and asks for no video.
    shown<LostPanel>()->Revive();
    EXPECT_FALSE(has(sent(), "TestADShowVideo"));
}

TEST_F(PanelFlowTest, ALateReviveAnswerGrantsNothing) {
    battle(1);
    frame();
    PlayerManager::ApplyNPCDamage(1000.0f);
    ASSERT_TRUE(runUntil([&] { return shown<LostPanel>() != nullptr; }, 2.0));
    // No automatic answer is set, so the video stays open while the player goes home.
    shown<LostPanel>()->Revive();
    shown<LostPanel>()->GoHome(); // the player moves on before the video ends
    world.step(0.0f);
    // The answers come at three moments: after the scene has changed, one frame later, and once
    // the panel is gone. None of them may count a revive, set the battle running or bring the tank
    // back.
    host.videoSuccess();
    frame();
    host.videoSuccess(); // and a second answer
    ASSERT_TRUE(runUntil([&] { return !live<LostPanel>(); }, 2.0));
    host.videoSuccess();
    frame();
    EXPECT_EQ(OldUIManager::ResurrectionNum, 0);
    EXPECT_NE(OldUIManager::gameState, GameState::run);
    EXPECT_NE(PlayerManager::playerState, PlayerState::Resurrection);
}

// ------------------------------------------------------------------------- scene chain

TEST_F(PanelFlowTest, ALaunchPassesTheGateAndTheStartScreenIntoTheMenuOnce) {
    int mainLoads = 0;
    double menuAt = -1.0;
    // Counts each arrival in the menu and notes its real time. The callback holds references to
    // the two locals above, so they have to be declared before it and outlive its use.
    world.onSceneLoaded(platform::RefBase{}, [&](const std::string& scene) {
        if (scene != "MainScene") return;
        ++mainLoads;
        menuAt = world.time().realTime;
    });
    start(world.buildList()[0]);
    // The first scene in the build list passes on to the second within start() itself, so no step
    // is needed here.
    EXPECT_EQ(world.sceneName(), world.buildList()[1]) << "the gate hands over at once";
    frame(); // the start scene's starter
    StartPanel* splash = shown<StartPanel>();
    ASSERT_NE(splash, nullptr);
    // The routine started when the panel started, on the frame the start scene came in.
    const double routineStart = world.time().realTime;
    EXPECT_TRUE(runUntil([&] { return mainLoads > 0; }, 6.0));
    // The expected delay is 1.5 s plus twice the splash's loadSpeed. Each wait ends on a whole
    // frame, so the sum may run over slightly; 2.5 frames allow for that.
    EXPECT_NEAR(menuAt - routineStart, 0.5 + 1.0 + 2.0 * splash->loadSpeed, 2.5 * kFrame);
    // Five more seconds in the menu would bring out a second load, if one had been left waiting.
    run(5.0);
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(world.sceneName(), "MainScene");
    EXPECT_FALSE(live<StartPanel>());
    EXPECT_EQ(count(sent(), "onReqOperate", "1"), 1) << "the menu's ShowAd";
}

TEST_F(PanelFlowTest, OperateRequestsFollowEachArrival) {
    start("MainScene");
    sent();
    // The request is due about half a second after arrival: absent at 0.45 s, present at 0.55 s.
    run(0.45);
    EXPECT_FALSE(has(sent(), "onReqOperate", "1"));
    run(0.1);
    EXPECT_TRUE(has(sent(), "onReqOperate", "1"));
    // Two rounds show that the request belongs to each arrival in the battle and not just to the
    // first.
    for (int round = 0; round < 2; ++round) {
        world.loadScene("GameScene");
        world.step(0.0f);
        // Drops the calls made up to the arrival, so a request from the round before cannot pass
        // for this one. The window lies around one second: nothing at 0.95 s, the request by 1.05
        // s.
        sent();
        run(0.95);
        EXPECT_FALSE(has(sent(), "onReqOperate", "2"));
        run(0.1);
        EXPECT_TRUE(has(sent(), "onReqOperate", "2")) << "battle start " << round;
    }
}

TEST_F(PanelFlowTest, LoadingBarWithoutAnActionFillsHidesAndLoadsNothing) {
    start("MainScene");
    LoadPanel* load = UIManager::Instance().ShowPanel<LoadPanel>();
    ASSERT_NE(load, nullptr);
    frame();
    // An empty action means there is nothing to load at the end; the bar still runs through and
    // the panel closes.
    load->GoMain({});
    // The real-time wait ignores the time scale; the bar steps need the clock.
    world.time().timeScale = 0.0f;
    run(1.0);
    EXPECT_TRUE(load->slider->entity().activeSelf());
    // A second of real time has passed, so the bar is showing, but with the clock stopped it has
    // not taken its first step.
    EXPECT_EQ(load->slider->value(), 0.0f);
    world.time().timeScale = 1.0f;
    run(1.0 + load->loadSpeed);
    EXPECT_NEAR(load->slider->value(), 0.6f, 0.02f) << "after the fill's fade and the first step";
    // A picture arriving late still replaces the background, in opaque white.
    host.picture(LoadPanel::kPictureSlot, platform::Base64::encode(pictureBytes()));
    frame();
    EXPECT_NE(load->bgImg->sprite(), nullptr);
    EXPECT_EQ(load->bgImg->color(), glm::vec4(1.0f));
    // One more loadSpeed takes the bar from 0.6 to 1, and the panel begins to hide.
    run(load->loadSpeed);
    EXPECT_TRUE(load->hiding());
    EXPECT_EQ(load->slider->value(), 1.0f);
    // A load asked for at the end of the bar would be carried out here; the unchanged scene name
    // shows there was none.
    world.step(0.0f);
    EXPECT_EQ(world.sceneName(), "MainScene");
    EXPECT_TRUE(has(sent(), "ADShowNative", "144")) << "AdLoadEnd";
}

} // namespace
