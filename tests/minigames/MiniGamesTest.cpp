// The two tapping mini-games over the shipped templates, started by the host's operate offers.

#include "battle/GameLevel.h"
#include "minigames/FDPanel.h"
#include "minigames/FDYPanel.h"
#include "minigames/LuckyReward.h"
#include "minigames/RainAnime.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "ui/PanelWorldFixture.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/TipsPanel.h"
#include "ui/panels/WinPanel.h"

#include <algorithm>
#include <set>

using platform::Entity;
using platform::Log;
using platform::Ref;

namespace {

class MiniGamesTest : public PanelWorldTest {
protected:
    void SetUp() override {
        PanelWorldTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check start() would run on a half-built world.
        if (HasFatalFailure()) return;
        start("MainScene");
        host.drainCalls();
    }

    std::vector<Call> videoRequests() {
        std::vector<Call> out;
        for (const Call& c : host.drainCalls())
            if (c.method == "ADShowVideo") out.push_back(c);
        return out;
    }
    // A level 1 battle entered as the level select would, its HUD up.
    void battle() {
        enterBattle(1);
        ASSERT_NE(shown<GamePanel>(), nullptr);
    }
    // The operate offer, then the frames that start the game and its panel.
    template <class Panel>
    Panel* offer(const std::string& type) {
        host.operate(type);
        frame(); // the offer clones the game, whose starter shows the panel
        frame(); // the panel starts
        return UIManager::Instance().GetPanel<Panel>();
    }
};

// ---------------------------------------------------------------------------- lucky bag

TEST_F(MiniGamesTest, QuickTapsFillTheBarAndAskForTheVideo) {
    FDPanel* fd = offer<FDPanel>("Random props");
    ASSERT_NE(fd, nullptr);
    ASSERT_NE(world.findWithTag("FD"), nullptr);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    // Set after offer(), once the panel has started, so that the number of taps is known.
    fd->btnMax = 3;
    fd->btnNum = 0.0f;
    host.drainCalls();
    // No frame runs between the taps, so nothing drains and each adds exactly a third.
    const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f};
    for (float bar : expected) {
        fd->openBtn->onClick().invoke();
        EXPECT_NEAR(fd->fdSlider->value(), bar, 1e-5);
    }
    EXPECT_TRUE(videoRequests().empty());
    // The third tap does it all within the call: it fills the bar, asks for the video, starts
    // hiding the panel, restarts the clock and removes the game.
    fd->openBtn->onClick().invoke();
    EXPECT_EQ(fd->fdSlider->value(), 1.0f);
    EXPECT_EQ(videoRequests(), (std::vector<Call>{{"ADShowVideo", "Random props"}}));
    EXPECT_TRUE(fd->hiding());
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.findWithTag("FD"), nullptr);
    fd->openBtn->onClick().invoke(); // a tap while it fades asks nothing more
    EXPECT_TRUE(videoRequests().empty());
}

// The bag stops the clock, and so does the pause dialog: the clock runs again only when both
// are gone, in whichever order they come and go.
TEST_F(MiniGamesTest, ALuckyBagOverAPausedBattleLeavesTheClockStopped) {
    struct Case {
        const char* how;
        bool pausedFirst;  // the pause dialog is up when the bag comes
        bool watchedVideo; // the bag ends in a watched video, else it is closed
    };
    const Case cases[] = {
        {"bag over the pause, closed", true, false},
        {"bag over the pause, video watched", true, true},
        {"focus lost over the bag, closed", false, false},
        {"focus lost over the bag, video watched", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        battle();
        if (c.pausedFirst) PausePanel::PauseRunningBattle();
        FDPanel* fd = offer<FDPanel>("Random props");
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(world.time().timeScale, 0.0f);
        if (!c.pausedFirst) {
            EXPECT_TRUE(PausePanel::PauseRunningBattle()) << "as on focus loss";
        }
        frame();
        if (c.watchedVideo) {
            for (int i = 0; i < fd->btnMax; ++i) fd->openBtn->onClick().invoke();
            host.videoSuccess();
        } else {
            fd->closeBtn->onClick().invoke();
        }
        run(1.0);
        EXPECT_EQ(UIManager::Instance().FindPanel(FDPanel::kTypeName), nullptr);
        PausePanel* pause = shown<PausePanel>();
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(world.time().timeScale, 0.0f) << "the pause dialog still holds the clock";
        if (c.watchedVideo) {
            TipsPanel* tips = shown<TipsPanel>();
            ASSERT_NE(tips, nullptr);
            tips->getBtn->onClick().invoke();
            EXPECT_EQ(world.time().timeScale, 0.0f);
        }
        pause->resumeBtn->onClick().invoke();
        EXPECT_EQ(world.time().timeScale, 1.0f);
        run(1.0);
    }
}

TEST_F(MiniGamesTest, ALuckyBagOpenAtASceneChangeGoesWithItsScene) {
    FDPanel* fd = offer<FDPanel>("Random props");
    ASSERT_NE(fd, nullptr);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    world.loadScene("LoadScene");
    world.step(0.0f);
    frame();
    EXPECT_TRUE(fd->hiding());
    EXPECT_EQ(world.time().timeScale, 1.0f);
    run(1.0);
    EXPECT_EQ(UIManager::Instance().FindPanel(FDPanel::kTypeName), nullptr);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(MiniGamesTest, TheBarDrainsOneTapASecond) {
    FDPanel* fd = offer<FDPanel>("Random props");
    ASSERT_NE(fd, nullptr);
    fd->btnMax = 3;
    fd->btnNum = 0.0f;
    // Four taps are more than the three needed, but each pause of 2 seconds drains the single tap
    // to 0 at one a second, so they never add up. The count stops at 0 and doesn't go negative.
    for (int i = 0; i < 4; ++i) {
        fd->openBtn->onClick().invoke();
        run(2.0); // drained to nothing before the next tap
    }
    EXPECT_TRUE(videoRequests().empty());
    EXPECT_EQ(fd->btnNum, 0.0f);
    EXPECT_EQ(fd->fdSlider->value(), 0.0f);

    // 0.95 + 1 = 1.95 taps, and 1.95 / 3 = 0.65 of the bar.
    fd->btnNum = 0.95f;
    fd->openBtn->onClick().invoke();
    EXPECT_NEAR(fd->btnNum, 1.95f, 1e-5);
    EXPECT_NEAR(fd->fdSlider->value(), 0.65f, 1e-5);
}

TEST_F(MiniGamesTest, TheCloseButtonPopsInAfterItsTimeAndClosesTheGame) {
    FDPanel* fd = offer<FDPanel>("Random props");
    ASSERT_NE(fd, nullptr);
    Entity& close = fd->closeBtn->entity();
    // Stops 0.1 seconds short of the button's time. The next run covers that rest, the fade and a
    // small margin.
    run(fd->closeBtnTime - 0.1);
    EXPECT_EQ(close.transform().localScale(), glm::vec3(0.0f)) << "invisible on a stopped clock";
    run(0.1 + fd->fadeTime + 0.1);
    EXPECT_EQ(close.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    fd->closeBtn->onClick().invoke();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.findWithTag("FD"), nullptr);
    // The clock and the game entity are put right at once, while the panel needs these frames to
    // fade before UIManager lets go of it.
    run(1.0);
    EXPECT_EQ(UIManager::Instance().FindPanel(FDPanel::kTypeName), nullptr);
    EXPECT_TRUE(videoRequests().empty());
}

TEST_F(MiniGamesTest, AWatchedVideoGrantsOnceAfterThePanelIsGone) {
    FDPanel* fd = offer<FDPanel>("Random props");
    ASSERT_NE(fd, nullptr);
    // Taps without frames between them lose nothing to draining, so exactly btnMax of them fill
    // the bar, whatever number was drawn.
    for (int i = 0; i < fd->btnMax; ++i) fd->openBtn->onClick().invoke();
    ASSERT_EQ(videoRequests().size(), 1u);
    // The panel must be gone before the host answers, to show that the grant doesn't need it
    // alive.
    run(1.0);
    ASSERT_EQ(UIManager::Instance().FindPanel(FDPanel::kTypeName), nullptr);
    const int coins = BrawnManager::Instance().Coins();
    const int brawns = BrawnManager::Instance().Brawns();
    Log::drain();
    host.videoSuccess("ok");
    host.videoSuccess("ok"); // the host says it twice
    frame();
    const int gotCoins = BrawnManager::Instance().Coins() - coins;
    const int gotBrawns = BrawnManager::Instance().Brawns() - brawns;
    // Pairs of coins and brawns gained; a prize raises only one of the two.
    const std::set<std::pair<int, int>> prizes = {{100, 0}, {0, 1},   {200, 0},
                                                  {0, 2},   {300, 0}, {0, 3}};
    EXPECT_TRUE(prizes.contains({gotCoins, gotBrawns})) << gotCoins << " coins " << gotBrawns;
    const auto lines = Log::drain();
    // The totals alone can't prove a single grant: 100 coins given twice would pass as the 200
    // prize. So the log line is counted too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "获得道具"), 1) << "granted once";
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(MiniGamesTest, AFailedVideoGrantsNothing) {
    FDYPanel* fdy = offer<FDYPanel>("Lucky bag rain");
    ASSERT_NE(fdy, nullptr);
    const int coins = BrawnManager::Instance().Coins();
    const int brawns = BrawnManager::Instance().Brawns();
    // Calls the tap handler directly, without opening the rain or hitting a bag.
    for (int i = 0; i < fdy->btnMax; ++i) fdy->OnBtnClick();
    ASSERT_EQ(videoRequests(), (std::vector<Call>{{"ADShowVideo", "Lucky bag rain"}}));
    host.videoFail("closed");
    frame();
    EXPECT_EQ(BrawnManager::Instance().Coins(), coins);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), brawns);
}

TEST_F(MiniGamesTest, ThePrizeTableHasSixCoinAndStaminaRewards) {
    const int coins[] = {100, 0, 200, 0, 300, 0};
    const int stamina[] = {0, 1, 0, 2, 0, 3};
    for (int draw = 0; draw < 6; ++draw) {
        const LuckyReward::Prize p = LuckyReward::Of(draw);
        // Even draws give coins as type 1, odd ones stamina as type 2. One table holds 0 for each
        // draw, so the sum is the amount: draw 3 gives 0 + 2 = 2.
        EXPECT_EQ(p.type, coins[draw] ? 1 : 2);
        EXPECT_EQ(p.amount, coins[draw] + stamina[draw]);
    }
}

TEST_F(MiniGamesTest, TheTapsNeededAreDrawnAnewEachStart) {
    std::set<int> seen;
    // If the five values from 3 to 7 are equally likely, 30 rounds with fewer than three different
    // ones are practically impossible.
    for (int round = 0; round < 30; ++round) {
        FDYPanel* fdy = offer<FDYPanel>("Lucky bag rain");
        ASSERT_NE(fdy, nullptr);
        EXPECT_GE(fdy->btnMax, 3);
        EXPECT_LE(fdy->btnMax, 7);
        seen.insert(fdy->btnMax);
        fdy->closeBtn->onClick().invoke();
        // Lets the closed panel disappear, so that the next offer starts a new one.
        run(1.0);
    }
    EXPECT_GE(seen.size(), 3u);
}

// ------------------------------------------------------------------------ lucky-bag rain

class RainTest : public MiniGamesTest {
protected:
    // The rain form opened, with its rain running on that many spawn points (all if 0).
    RainAnime* open(std::size_t points = 0) {
        fdy = offer<FDYPanel>("Lucky bag rain");
        if (!fdy) return nullptr;
        // Trimmed before the open button starts the rain. Ask for no more points than the form
        // has, as resize() would add empty entries.
        if (points) fdy->rainAnime->downPostions.resize(points);
        run(0.5); // the panel's pop-in moves the spawn points with the form
        EXPECT_EQ(world.time().timeScale, 0.0f);
        EXPECT_TRUE(fdy->OpenForm->activeSelf());
        EXPECT_FALSE(fdy->FDYForm->activeSelf());
        fdy->openBtn->onClick().invoke();
        EXPECT_FALSE(fdy->OpenForm->activeSelf());
        return fdy->rainAnime.get();
    }
    // Set by open() and null if the offer gave no panel. The panel is destroyed some time after it
    // closes, so a test that runs past that must hold a Ref.
    FDYPanel* fdy = nullptr;
};

TEST_F(RainTest, ARainLastsTwentySecondsAndUsesItsSpawnPointsInTurn) {
    // Held by reference: the panel and its rain are destroyed once the rain has ended.
    const Ref<RainAnime> rain = open(3);
    const Ref<FDYPanel> panel = fdy;
    ASSERT_TRUE(rain);
    // The x comparison below works only for vertical falls, the mode used when DownType is false.
    ASSERT_FALSE(rain->DownType);
    fdy->btnMax = 1000; // no tap ends it early
    std::vector<int> order;
    int seen = 0;
    double ended = -1.0;
    const double begun = world.time().realTime;
    // Measured in real time because the scaled clock stands still. The limit of 25 seconds leaves
    // room to see the end at 20 and stops the loop if the rain never ends.
    while (world.time().realTime - begun < 25.0) {
        frame();
        // Looks at a bag once, on the frame where the spawn count rises; the newest bag is at the
        // back. After the rain is destroyed, get() gives null and the block is skipped.
        if (RainAnime* r = rain.get(); r && r->spawned > seen && !r->buttons.empty()) {
            seen = r->spawned;
            // A vertical fall keeps the spawn point's x.
            const float x = r->buttons.back()->transform().position().x;
            for (std::size_t i = 0; i < r->downPostions.size(); ++i)
                if (std::abs(x - r->downPostions[i]->transform().position().x) < 0.5f)
                    order.push_back(int(i));
        }
        const FDYPanel* p = panel.get();
        // Keeps the first frame on which the panel is hiding or gone. If that never happens, -1
        // remains and the check for 20 seconds fails.
        if (ended < 0 && (!p || p->hiding())) ended = world.time().realTime - begun;
    }
    EXPECT_NEAR(ended, 20.0, 0.1);
    EXPECT_TRUE(Log::contains("红包雨结束"));
    // About 50 bags in 20 seconds is one every 0.4 seconds, with two either way allowed.
    EXPECT_GE(seen, 48);
    EXPECT_LE(seen, 52);
    ASSERT_GE(order.size(), 6u);
    // With three points the order must be 0, 1, 2, 0 and so on: entry 4 needs 4 % 3 = 1.
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], int(i % 3)) << i;
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(RainTest, AnUntappedBagGoesWhenItsFallEndsATappedOneAtOnce) {
    RainAnime* rain = open();
    ASSERT_NE(rain, nullptr);
    fdy->btnMax = 1000;
    run(0.05);
    ASSERT_FALSE(rain->buttons.empty());
    const Ref<Entity> first = rain->buttons.front();
    run(rain->maxDownSpeed + 0.1);
    EXPECT_FALSE(first) << "gone at the latest when the longest fall ends";

    ASSERT_FALSE(rain->buttons.empty());
    const Ref<Entity> tapped = rain->buttons.back();
    tapped->getComponent<platform::Button>()->onClick().invoke();
    EXPECT_FALSE(tapped);
    EXPECT_EQ(fdy->btnNum, 1);
    EXPECT_TRUE(Log::contains("福袋雨:1"));
    ASSERT_NE(fdy->caughtText.get(), nullptr);
    EXPECT_EQ(fdy->caughtText->text(), "Caught 1/1000");
}

TEST_F(RainTest, BagsFallUnderTheTimerTheCounterAndTheCloseButton) {
    RainAnime* rain = open();
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(fdy->caughtText->text(), "Caught 0/" + std::to_string(fdy->btnMax));
    run(0.5);
    ASSERT_FALSE(rain->buttons.empty());
    // Draw order is the order of a walk through the tree: a bag must come before all three.
    std::vector<const Entity*> order;
    auto walk = [&](auto& self, const Entity& e) -> void {
        order.push_back(&e);
        for (const Entity* c : e.children()) self(self, *c);
    };
    walk(walk, *UIManager::Instance().canvasTrans.get());
    auto at = [&](const Entity* e) {
        return std::find(order.begin(), order.end(), e) - order.begin();
    };
    const Entity* timer = rain->timeText->entity().parent();
    for (const Ref<Entity>& bag : rain->buttons) {
        ASSERT_TRUE(bag);
        EXPECT_LT(at(bag.get()), at(timer));
        EXPECT_LT(at(bag.get()), at(&fdy->caughtText->entity()));
        EXPECT_LT(at(bag.get()), at(&fdy->closeBtn->entity()));
    }
}

TEST_F(RainTest, EnoughTapsClearEveryBagAndHideThePanelAtOnce) {
    RainAnime* rain = open();
    ASSERT_NE(rain, nullptr);
    fdy->btnMax = 3;
    // Lets several bags appear, so that the third tap still has some to clear.
    run(2.0);
    host.drainCalls();
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_FALSE(rain->buttons.empty());
        // The back is read afresh each time, because a tapped bag leaves the list at once.
        rain->buttons.back()->getComponent<platform::Button>()->onClick().invoke();
    }
    EXPECT_EQ(videoRequests(), (std::vector<Call>{{"ADShowVideo", "Lucky bag rain"}}));
    EXPECT_TRUE(rain->buttons.empty());
    EXPECT_TRUE(fdy->hiding());
    EXPECT_EQ(world.findWithTag("FDY"), nullptr);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // Gives a spawn timer that was still running the time to drop another bag.
    run(0.5);
    for (Entity* child : UIManager::Instance().canvasTrans->children())
        EXPECT_NE(child->name(), "FDBtn") << "no bag falls after the end";
}

} // namespace
