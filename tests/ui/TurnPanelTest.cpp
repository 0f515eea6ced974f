// The prize wheel over the shipped template and a scripted host.

#include "MenuDialogFixture.h"

#include "audio/BKMusic.h"
#include "platform/random/Random.h"
#include "platform/tween/TweenRunner.h"
#include "progress/BrawnManager.h"
#include "ui/panels/TurnPanel.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

using platform::Log;

namespace {

// Spins the prize wheel by coins, by video and by direct PlayDraw calls, and compares the drawn
// sector dwId with the final angle, the wallet and the reward dialog. A draw picks the sector at
// once, the tween turns the wheel to it, and the prize and dialog come when the spin ends. The
// buttons stay locked until the dialog is confirmed, which is also what releases the next spin of
// a video run. Tests must therefore run out the spin, confirm, and give a frame before expecting
// the next one.
class TurnPanelTest : public MenuDialogTest {
protected:
    TurnPanel* wheel() {
        TurnPanel* t = open<TurnPanel>();
        EXPECT_NE(t, nullptr);
        return t;
    }
    // All three buttons must be on. This is not the opposite of buttonsOff(): with one button
    // locked and two free both return false, so a partly locked wheel fails either check.
    static bool buttonsOn(TurnPanel& t) {
        return t.adDrawBtn->interactable() && t.coinDrawBtn->interactable() &&
               t.closeBtn->interactable();
    }
    static bool buttonsOff(TurnPanel& t) {
        return !t.adDrawBtn->interactable() && !t.coinDrawBtn->interactable() &&
               !t.closeBtn->interactable();
    }
    // The extra 0.1 s carries the clock past the end of the tween, so that its completion has run.
    void spinOut() { run(TurnPanel::kSpinSeconds + 0.1); }
    BrawnManager& wallet() { return BrawnManager::Instance(); }
};

TEST_F(TurnPanelTest, ExactlyTheSpinPriceBuysASpinThatGrantsItsSectorsPrize) {
    TurnPanel* t = wheel();
    EXPECT_EQ(t->price->text(), "X500");
    EXPECT_TRUE(has(sent(), "ADShowNative", "108")) << "AdInGame";
    // Exactly the price, so the spin must be allowed at equality and leave 0. Any coins found
    // afterwards are the prize.
    wallet().Coins(500);
    wallet().Brawns(5);
    click(t->coinDrawBtn.get());
    EXPECT_EQ(wallet().Coins(), 0);
    EXPECT_TRUE(t->Spinning());
    EXPECT_TRUE(buttonsOff(*t));
    run(2.0);
    EXPECT_TRUE(buttonsOff(*t)) << "mid-spin";
    EXPECT_EQ(shown<TipsPanel>(), nullptr);
    spinOut();
    EXPECT_FALSE(t->Spinning());
    const TurnPanel::Prize& prize = TurnPanel::PrizeOf(t->dwId);
    // The drawn sector is random, so the expected wallet is worked out from its prize: type 1 adds
    // coins, type 2 adds to the 5 brawns, and the other balance stays as it was.
    EXPECT_EQ(wallet().Coins(), prize.type == 1 ? prize.amount : 0);
    EXPECT_EQ(wallet().Brawns(), prize.type == 2 ? 5 + prize.amount : 5);
    EXPECT_TRUE(Log::contains(std::string(prize.log)));
    TipsPanel* tips = shown<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->countText->text(), std::to_string(prize.amount));
    EXPECT_EQ(tips->image->spritePath(), tips->sprites.at(prize.type == 2 ? 1 : 0));
    EXPECT_TRUE(buttonsOff(*t)) << "until the dialog is confirmed";
    confirmTips();
    EXPECT_TRUE(buttonsOn(*t));
    EXPECT_FALSE(t->Drawflag);
}

TEST_F(TurnPanelTest, TheSpinTicksAtEveryPegAndThePrizeRingsWhenItStops) {
    TurnPanel* t = wheel();
    const BKMusic* music = BKMusic::Instance();
    ASSERT_NE(music, nullptr);
    auto played = [&](std::string_view clip) {
        for (const auto& c : music->PlayedCounts())
            if (c.clip == clip) return c.played;
        return 0;
    };
    wallet().Coins(500);
    click(t->coinDrawBtn.get());
    run(2.0);
    EXPECT_GE(played(TurnPanel::kTickSound), 8) << "the wheel is not silent while it turns";
    EXPECT_EQ(played(TurnPanel::kPrizeSound), 0);
    spinOut();
    EXPECT_FALSE(t->Spinning());
    EXPECT_EQ(played(TurnPanel::kPrizeSound), 1) << "one prize sound, at the stop";
    // At least four whole turns past eight pegs; at full speed two may pass within a frame.
    EXPECT_GE(played(TurnPanel::kTickSound), 24);
}

TEST_F(TurnPanelTest, TooFewCoinsOpenTheFreeCoinsDialogAndSpendNothing) {
    TurnPanel* t = wheel();
    // One coin below the price of 500, the nearest amount that must be refused.
    wallet().Coins(499);
    Log::drain();
    click(t->coinDrawBtn.get());
    EXPECT_EQ(wallet().Coins(), 499);
    EXPECT_FALSE(t->Spinning());
    EXPECT_TRUE(buttonsOn(*t));
    EXPECT_EQ(live<TipsPanel>(), nullptr);
    // The free-coins dialog is asked for by name (a missing template is logged).
    EXPECT_TRUE(UIManager::Instance().FindPanel("GetCoinsPanel") || Log::contains("GetCoinsPanel"));
}

TEST_F(TurnPanelTest, TheWheelStopsOnTheDrawnSectorFromAnyStartAngle) {
    TurnPanel* t = wheel();
    const float starts[] = {0.0f, 10.0f, 45.0f, 137.5f, 359.0f, 200.0f};
    for (float start : starts) {
        SCOPED_TRACE(start);
        // Turns the wheel by hand to show that the target is an absolute angle and does not add to
        // where the last spin stopped.
        t->turnTable->transform().setLocalRotation(
            glm::angleAxis(glm::radians(start), glm::vec3(0, 0, 1)));
        ASSERT_NEAR(t->WheelAngle(), start, 0.01f);
        t->Drawflag = false;
        t->PlayDraw();
        spinOut();
        // Sectors are 45 degrees apart with sector 1 at 0, so sector 3 has to end at 90.
        const float expected = 45.0f * static_cast<float>(t->dwId - 1);
        float diff = std::fmod(std::abs(t->WheelAngle() - expected), 360.0f);
        // Takes the shorter way round the circle. A wheel at 359.99 with 0 expected differs by
        // 359.99, and 360 - 359.99 = 0.01 passes.
        diff = std::min(diff, 360.0f - diff);
        EXPECT_LT(diff, 0.05f) << "sector " << t->dwId << " ends at " << t->WheelAngle();
        confirmTips();
    }
}

TEST_F(TurnPanelTest, TheSpinTurnsFourOrFiveRoundsAndEasesInAndOut) {
    TurnPanel* t = wheel();
    // Follow the angle frame by frame: it only ever turns clockwise (decreasing angle).
    t->Drawflag = false;
    t->PlayDraw();
    // The first step is recorded once and starts at -1 to mark it as not yet taken.
    float travelled = 0.0f, last = t->WheelAngle(), firstStep = -1.0f, midStep = 0.0f;
    for (int f = 0; f < 60 * 4 + 6; ++f) {
        frame();
        const float a = t->WheelAngle();
        float step = last - a;
        // Undoes the jump at 0: going from 10 to 350 gives 10 - 350 = -340, and adding 360 gives
        // the real step of 20 degrees.
        if (step < -180.0f) step += 360.0f;
        EXPECT_GE(step, -0.01f) << "frame " << f;
        travelled += step;
        if (firstStep < 0.0f) firstStep = step;
        // A frame near the middle of the spin, where the wheel should turn much faster than at the
        // start.
        if (f == 120) midStep = step;
        last = a;
    }
    const float offset = 45.0f * static_cast<float>(t->dwId - 1);
    // From angle 0 the wheel turns clockwise to the sector's angle, so it travels the full rounds
    // plus 360 - offset. For sector 3 and four rounds that is 1440 + 270 = 1710, and (1710 + 90) /
    // 360 - 1 = 4.
    const float rounds = (travelled + offset) / 360.0f - 1.0f;
    EXPECT_TRUE(std::abs(rounds - 4.0f) < 0.01f || std::abs(rounds - 5.0f) < 0.01f) << rounds;
    EXPECT_LT(firstStep, midStep / 10.0f) << "starts slowly";
}

TEST_F(TurnPanelTest, SectorsOneToSevenComeUpAboutEquallyAndEightNever) {
    // A fixed seed makes the counts repeatable, so the tolerance below can't fail by chance from
    // run to run.
    platform::Random::seed(7);
    TurnPanel* t = wheel();
    // Nine slots let dwId 1..8 be the index directly; slot 0 stays unused.
    std::array<int, 9> hits{};
    constexpr int kSpins = 7000;
    for (int i = 0; i < kSpins; ++i) {
        t->Drawflag = false;
        // No frame runs between draws. The sector is chosen inside PlayDraw, so the spins need not
        // finish to be counted.
        t->PlayDraw();
        ASSERT_GE(t->dwId, 1);
        ASSERT_LE(t->dwId, 8);
        ++hits[t->dwId];
    }
    // Stops the last spin, so that it can't finish and grant a prize.
    t->sequence.kill();
    EXPECT_EQ(hits[8], 0);
    for (int s = 1; s <= 7; ++s) {
        SCOPED_TRACE(s);
        // 7000 / 7 = 1000 hits expected, and 1000 / 8 = 125 allowed either way, so each sector
        // needs 875 to 1125.
        EXPECT_NEAR(hits[s], kSpins / 7, kSpins / 7 / 8); // within 12.5 %
    }
}

TEST_F(TurnPanelTest, AVideoGivesFiveSpinsEachWaitingForItsDialog) {
    TurnPanel* t = wheel();
    wallet().Coins(0);
    videos(ScriptedHost::VideoAnswer::Success);
    click(t->adDrawBtn.get());
    EXPECT_TRUE(has(sent(), "TestADShowVideo", "Draws"));
    frame();
    // Running totals of the expected balances. Brawns start from what the wallet already holds,
    // while coins were set to 0.
    int coins = 0, brawns = wallet().Brawns();
    for (int spin = 1; spin <= TurnPanel::kVideoSpins; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(t->Spinning());
        EXPECT_TRUE(buttonsOff(*t));
        run(2.0);
        EXPECT_TRUE(buttonsOff(*t));
        spinOut();
        ASSERT_NE(shown<TipsPanel>(), nullptr);
        const TurnPanel::Prize& prize = TurnPanel::PrizeOf(t->dwId);
        (prize.type == 1 ? coins : brawns) += prize.amount;
        EXPECT_EQ(wallet().Coins(), coins);
        EXPECT_EQ(wallet().Brawns(), brawns);
        // Waits with the dialog still open to show that time alone does not start the next spin.
        run(1.0);
        EXPECT_FALSE(t->Spinning()) << "the next spin waits for the confirmation";
        // Drained on each round, so after the loop the log holds only what followed the last
        // confirmation.
        Log::drain();
        confirmTips();
        frame();
    }
    EXPECT_TRUE(Log::contains("结束抽奖"));
    EXPECT_FALSE(t->Spinning());
    EXPECT_FALSE(t->RunActive());
    EXPECT_TRUE(buttonsOn(*t));
    EXPECT_EQ(wallet().Coins(), coins) << "the video spins cost nothing";
}

TEST_F(TurnPanelTest, AFailedVideoSpinsNothingAndADoubledSuccessStartsOneRun) {
    TurnPanel* t = wheel();
    videos(ScriptedHost::VideoAnswer::Fail);
    click(t->adDrawBtn.get());
    frame();
    EXPECT_TRUE(has(sent(), "ADShowAlert", "Lottery failed!"));
    EXPECT_FALSE(t->Spinning());

    videos(ScriptedHost::VideoAnswer::None);
    // Two successes for one request must start one run. The scripted host stays silent so the test
    // can send both itself.
    click(t->adDrawBtn.get());
    host.videoSuccess();
    host.videoSuccess();
    frame();
    frame();
    EXPECT_TRUE(t->RunActive());
    int dialogs = 0;
    // The limit of 10 ends the loop if the run never stops, and still leaves room to count the
    // extra dialogs of a second run.
    while (dialogs < 10 && (t->RunActive() || shown<TipsPanel>())) {
        spinOut();
        if (!shown<TipsPanel>()) break;
        ++dialogs;
        confirmTips();
        frame();
    }
    EXPECT_EQ(dialogs, TurnPanel::kVideoSpins);
}

TEST_F(TurnPanelTest, ClosingTheWheelEndsTheRunAndLeavesNothingBehind) {
    TurnPanel* t = wheel();
    videos(ScriptedHost::VideoAnswer::Success);
    click(t->adDrawBtn.get());
    frame();
    spinOut();
    confirmTips(); // the second spin starts
    frame();
    ASSERT_TRUE(t->Spinning());
    const int coins = wallet().Coins(), brawns = wallet().Brawns();
    UIManager::Instance().HidePanel<TurnPanel>();
    // The panel is still fading out here, so t can be read until time is run below.
    EXPECT_FALSE(t->Spinning()) << "the spin tween is gone";
    // The prize may be coins or brawns, so both changes are added and either kind shows as a gain.
    const int gained = wallet().Coins() - coins + wallet().Brawns() - brawns;
    EXPECT_GT(gained, 0) << "the turning spin's prize is still granted";
    // Six spin times are longer than the remaining spins of the run would take, so a run that went
    // on would show up as a further gain.
    run(TurnPanel::kSpinSeconds * 6);
    EXPECT_FALSE(live<TurnPanel>());
    EXPECT_EQ(shown<TipsPanel>(), nullptr) << "no reward dialog after the close";
    EXPECT_EQ(wallet().Coins() - coins + wallet().Brawns() - brawns, gained)
        << "the spins not yet turned are lost";

    // A video answer that arrives after the wheel closed spins nothing.
    t = wheel();
    videos(ScriptedHost::VideoAnswer::None);
    click(t->adDrawBtn.get());
    // The request is still open when the wheel closes, so the success below reaches a panel that
    // no longer exists.
    UIManager::Instance().HidePanel<TurnPanel>();
    run(1.0);
    host.videoSuccess();
    frame();
    run(TurnPanel::kSpinSeconds + 1.0);
    EXPECT_EQ(shown<TipsPanel>(), nullptr);
}

} // namespace
