// The daily sign-in calendar over the shipped template, a scripted host and a clock moved by
// whole days.

#include "MenuDialogFixture.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderSettings.h"
#include "progress/BrawnManager.h"
#include "ui/panels/SignPanel.h"

#include <climits>

using platform::Log;
using platform::PrefsStore;

namespace {

// Runs the seven-day calendar from free claims to video claims, checking what is granted and what
// survives closing the panel. A test presses a cell's "Sign" or "BuSign" button, confirms the
// reward dialog, then moves the clock and reopens, so the next panel must rebuild itself from the
// stored date and records. Free claims pay for the current day of the cycle whichever cell is
// pressed, while video claims pay for the cell itself. Cell positions count from 0 in markers()
// and stored() but from 1 in control().
class SignPanelTest : public MenuDialogTest {
protected:
    // Hiding only starts the fade-out, so a second is run to let the old panel go before a new one
    // is opened. The new panel compares the stored date with the moved clock, and pointers to the
    // old one must not be used afterwards.
    SignPanel* reopen() {
        if (live<SignPanel>()) {
            UIManager::Instance().HidePanel<SignPanel>();
            run(1.0);
        }
        return open<SignPanel>();
    }
    // Which of the markers (children 3, 4, 5: not today, today, signed) cell i shows.
    static std::string markers(SignPanel& p, int i) {
        // The result has one digit per marker in child order, so "100" is not today, "010" is
        // today and "001" is signed. Exactly one digit should be 1; "000" or "110" would fail the
        // comparisons. Reordering the template's children breaks this.
        platform::Entity* cell = p.checkInButtons.at(i).get();
        std::string out;
        for (int k = 3; k <= 5; ++k) out += cell->child(k)->activeSelf() ? "1" : "0";
        return out;
    }
    static int stored(int i) {
        // Reads the store rather than the panel, so it also works while no calendar is open.
        return PrefsStore::instance().getInt("CheckInRecord" + std::to_string(i));
    }
    platform::Button* control(SignPanel& p, int day, std::string_view name) {
        // Takes the day as 1..7, so day 1 is checkInButtons[0]. A missing child or one without a
        // Button gives null.
        platform::Entity* c = p.checkInButtons.at(day - 1)->find(name);
        return c ? c->getComponent<platform::Button>() : nullptr;
    }
    int coins() { return BrawnManager::Instance().Coins(); }
};

TEST_F(SignPanelTest, AFreshCalendarClaimsDayOneStoresTheDateAndLocksTheRest) {
    SignPanel* p = open<SignPanel>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->checkInButtons.size(), 7u);
    EXPECT_EQ(p->diffDay, 0);
    EXPECT_EQ(markers(*p, 0), "010") << "today";
    EXPECT_EQ(markers(*p, 3), "100");

    click(control(*p, 1, "Sign"));
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(PrefsStore::instance().getString("checkDay"), "2026-03-10");
    EXPECT_EQ(PrefsStore::instance().getInt("checkDayCount"), 1);
    EXPECT_EQ(stored(0), SignPanel::Signed);
    // The first claim also writes the other six records, so a full set exists from then on.
    for (int i = 1; i < 7; ++i) EXPECT_EQ(stored(i), SignPanel::NotToday) << i;
    EXPECT_EQ(markers(*p, 0), "001");
    TipsPanel* tips = shown<TipsPanel>();
    ASSERT_NE(tips, nullptr) << "the reward dialog";
    EXPECT_EQ(tips->countText->text(), "200");
    EXPECT_EQ(tips->image->spritePath(), tips->sprites.at(0)) << "the coins picture";
    EXPECT_TRUE(tips->GetAction);
    confirmTips();

    // A second free claim the same day: the host's alert, nothing granted.
    sent();
    // Cell 4 is pressed, not cell 1, to show that the refusal depends on the day being claimed and
    // not on the cell.
    click(control(*p, 4, "Sign"));
    EXPECT_TRUE(has(sent(), "ADShowAlert", "Signed in!"));
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(shown<TipsPanel>(), nullptr);

    // Reopened the same day: today's cell shows signed.
    p = reopen();
    // The first claim is recorded in the store, so a panel built anew must not offer today again.
    EXPECT_EQ(markers(*p, 0), "001");
    EXPECT_EQ(markers(*p, 1), "100");
}

TEST_F(SignPanelTest, EachCalendarDayClaimsItsOwnCoins) {
    open<SignPanel>();
    click(control(*shown<SignPanel>(), 1, "Sign"));
    confirmTips();
    // Amounts for day indexes 1 to 6; index 0 was claimed just above, hence expected[day - 1].
    const int expected[] = {400, 600, 700, 900, 1000, 5000};
    for (int day = 1; day <= 6; ++day) {
        advanceDays(1);
        SignPanel* p = reopen();
        ASSERT_EQ(p->diffDay, day);
        EXPECT_EQ(markers(*p, day), "010");
        // Coins add up over the whole loop, so each day is checked by its difference. On day index
        // 1 the wallet goes from 200 to 600, which is 400.
        const int before = coins();
        click(control(*p, 1, "Sign")); // any cell claims today
        EXPECT_EQ(coins() - before, expected[day - 1]) << "day index " << day;
        EXPECT_EQ(markers(*p, day), "001");
        confirmTips();
        // A second free claim on a later day only logs.
        Log::drain();
        // Empties the recorded host calls so that the check for no alert sees only what the second
        // press causes.
        sent();
        click(control(*p, day + 1, "Sign"));
        EXPECT_TRUE(Log::contains("今日已签到"));
        EXPECT_FALSE(has(sent(), "ADShowAlert"));
        EXPECT_EQ(coins() - before, expected[day - 1]);
    }
    // The date of the first claim is the anchor that diffDay is counted from. Rewriting it on each
    // claim would make every following day index 1.
    EXPECT_EQ(PrefsStore::instance().getString("checkDay"), "2026-03-10") << "kept all cycle";
}

TEST_F(SignPanelTest, ADayMissedStaysOpenForAVideoAndTheThirdDayGivesSevenHundred) {
    open<SignPanel>();
    click(control(*shown<SignPanel>(), 1, "Sign"));
    confirmTips();
    advanceDays(3);
    SignPanel* p = reopen();
    EXPECT_EQ(p->diffDay, 3);
    EXPECT_EQ(markers(*p, 1), "100") << "missed days keep the markers the template had";
    click(control(*p, 4, "Sign"));
    // 200 from the first day plus 700 for day index 3; the two skipped days pay nothing by
    // themselves.
    EXPECT_EQ(coins(), 900);
    confirmTips();
}

struct VideoCase {
    // Added to the clock after the free claim, so it equals the calendar's day index when the
    // video is watched.
    int advance; // days after the first claim
    int day;     // cell pressed, 1..7
    int coins;
};

class SignVideoTest : public SignPanelTest, public testing::WithParamInterface<VideoCase> {};

// Each case makes the free claim first, so a cycle already exists and the video must leave its
// start date and count alone.
TEST_P(SignVideoTest, AVideoClaimsAnyDayAndKeepsTheCycle) {
    const VideoCase c = GetParam();
    open<SignPanel>();
    click(control(*shown<SignPanel>(), 1, "Sign"));
    confirmTips();
    advanceDays(c.advance);
    SignPanel* p = reopen();
    // Taken after the free claim, so its 200 coins are not counted as the video's reward.
    const int before = coins();
    videos(ScriptedHost::VideoAnswer::Success);
    click(control(*p, c.day, "BuSign"));
    EXPECT_TRUE(has(sent(), "TestADShowVideo", "sign"));
    // The host's answer takes effect on the next frame, so the grant can't be checked straight
    // after the click.
    frame();
    EXPECT_EQ(coins() - before, c.coins);
    EXPECT_EQ(markers(*p, c.day - 1), "001");
    EXPECT_EQ(stored(c.day - 1), SignPanel::Signed);
    EXPECT_EQ(PrefsStore::instance().getInt("checkDayCount"), 1);
    EXPECT_EQ(PrefsStore::instance().getString("checkDay"), "2026-03-10");
    confirmTips();
}

INSTANTIATE_TEST_SUITE_P(Days, SignVideoTest,
                         testing::Values(VideoCase{0, 7, 5000}, VideoCase{2, 7, 5000},
                                         VideoCase{2, 2, 400}, VideoCase{5, 2, 400}));

TEST_F(SignPanelTest, AFailedVideoClaimsNothingAndADoubledSuccessGrantsOnce) {
    SignPanel* p = open<SignPanel>();
    videos(ScriptedHost::VideoAnswer::Fail);
    click(control(*p, 3, "BuSign"));
    frame();
    // Kept in a variable because reading the calls also clears them.
    auto calls = sent();
    EXPECT_TRUE(has(calls, "ADShowAlert",
                    "Only by watching the complete video can the endorsement be successful!"));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(stored(2), 0);

    // With no automatic answer the test can send the success twice for a single request.
    videos(ScriptedHost::VideoAnswer::None);
    click(control(*p, 3, "BuSign"));
    host.videoSuccess();
    host.videoSuccess();
    frame();
    // A second frame gives a repeated grant the chance to show up; 1200 coins here would mean both
    // answers were taken.
    frame();
    EXPECT_EQ(coins(), 600);
}

// A make-up video signs a day that is not signed yet, once. However the day was signed, its
// video button is hidden, a press asks the host for no video and pays nothing.
TEST_F(SignPanelTest, ASignedDayIsNotPaidAgainByAVideo) {
    struct Case {
        const char* how;
        bool freeClaim; // day 1 signed for free first, else by a first video
        int day;
        int coins; // after the first claim and five more presses answered with success
    };
    const Case cases[] = {{"signed for free", true, 1, 200}, {"signed by a video", false, 7, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        PrefsStore::instance().deleteAll();
        BrawnManager::ResetStatics();
        SignPanel* p = reopen();
        videos(ScriptedHost::VideoAnswer::Success);
        click(control(*p, c.day, c.freeClaim ? "Sign" : "BuSign"));
        frame();
        confirmTips();
        ASSERT_EQ(coins(), c.coins);
        EXPECT_FALSE(p->checkInButtons.at(c.day - 1)->find("BuSign")->activeSelf());
        sent();
        for (int i = 0; i < 5; ++i) {
            click(control(*p, c.day, "BuSign"));
            frame();
        }
        EXPECT_FALSE(has(sent(), "TestADShowVideo"));
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(shown<TipsPanel>(), nullptr);
        EXPECT_EQ(stored(c.day - 1), SignPanel::Signed);
        EXPECT_TRUE(p->checkInButtons.at(c.day % 7)->find("BuSign")->activeSelf())
            << "an unsigned day keeps its video";
    }
}

// Two claims of one day under way (pressed twice before the host answered): one pays, with
// the calendar open or closed.
TEST_F(SignPanelTest, TwoVideoAnswersForOneDayPayOnce) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "calendar open" : "calendar closed");
        PrefsStore::instance().deleteAll();
        BrawnManager::ResetStatics();
        reopen();
        if (!open) {
            UIManager::Instance().HidePanel<SignPanel>();
            run(1.0);
        }
        SignPanel::OnVideoResult(5, true);
        SignPanel::OnVideoResult(5, true);
        EXPECT_EQ(coins(), 1000);
        EXPECT_EQ(stored(5), SignPanel::Signed);
        confirmTips();
    }
}

TEST_F(SignPanelTest, AVideoClaimIsGrantedEvenWhenTheCalendarClosedMeanwhile) {
    SignPanel* p = open<SignPanel>();
    // The request is left unanswered so that the panel can be gone before the success arrives.
    click(control(*p, 6, "BuSign"));
    UIManager::Instance().HidePanel<SignPanel>();
    run(1.0);
    ASSERT_FALSE(live<SignPanel>());
    // The grant has to reach the wallet, the record and the reward dialog without touching the
    // destroyed calendar.
    host.videoSuccess();
    frame();
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(stored(5), SignPanel::Signed);
    ASSERT_NE(shown<TipsPanel>(), nullptr);
    confirmTips();
    // Replaces the old pointer, which stopped being valid when the calendar closed.
    p = open<SignPanel>();
    EXPECT_EQ(markers(*p, 5), "001");
}

TEST_F(SignPanelTest, TheEighthDayStartsANewCycle) {
    open<SignPanel>();
    click(control(*shown<SignPanel>(), 1, "Sign"));
    confirmTips();
    advanceDays(2);
    // Signs index 2 as well, so the restart has a later record to clear besides the first one.
    click(control(*reopen(), 3, "Sign"));
    confirmTips();

    // 2 + 5 = 7 days since the first claim, one past the last index of 6, so the calendar starts
    // over at index 0.
    advanceDays(5); // seven days after the first claim
    SignPanel* p = reopen();
    EXPECT_EQ(p->diffDay, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(stored(i), 0) << "day " << i << " unsigned again";
    EXPECT_EQ(markers(*p, 0), "010");
    EXPECT_EQ(markers(*p, 2), "100");
    const int before = coins();
    click(control(*p, 1, "Sign"));
    EXPECT_EQ(coins() - before, 200);
    // Seven days after 2026-03-10. The stored date moves only with this claim, and the following
    // day counts from it.
    EXPECT_EQ(PrefsStore::instance().getString("checkDay"), "2026-03-17");
    confirmTips();
    advanceDays(1);
    EXPECT_EQ(reopen()->diffDay, 1) << "the new cycle follows the calendar";
}

TEST_F(SignPanelTest, AnUnreadableDateStartsANewCycle) {
    for (const char* text : {"3/10/2026", "2026-13-01", "2026-02-30", "garbage", "2026-03-1x",
                             "9999-12-31", "2262-06-01", "1969-12-31"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SignPanel::ParseDate(text));
    }
    EXPECT_EQ(SignPanel::DateText(*SignPanel::ParseDate("2024-02-29")), "2024-02-29");

    PrefsStore& store = PrefsStore::instance();
    store.setInt("checkDayCount", 4);
    store.setString("checkDay", "Tuesday, March 3");
    store.setInt("CheckInRecord0", 2);
    store.setInt("CheckInRecord1", 2);
    SignPanel* p = open<SignPanel>();
    EXPECT_TRUE(Log::contains("cannot be read"));
    EXPECT_EQ(p->diffDay, 0);
    EXPECT_EQ(markers(*p, 0), "010");
    click(control(*p, 1, "Sign"));
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(store.getString("checkDay"), "2026-03-10");
}

TEST_F(SignPanelTest, AClockSetBackGrantsNothingAndTheCalendarGoesOnOnceItIsRight) {
    open<SignPanel>();
    click(control(*shown<SignPanel>(), 1, "Sign"));
    confirmTips();
    // The clock now stands three days before the stored claim, which gives a negative diffDay.
    // That must not be taken for a new cycle, or setting the clock back would pay day 1 again.
    advanceDays(-3);
    SignPanel* p = reopen();
    EXPECT_LT(p->diffDay, 0);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(markers(*p, i), "100") << "no cell is today";
    click(control(*p, 1, "Sign"));
    EXPECT_EQ(coins(), 200) << "nothing granted";
    EXPECT_EQ(shown<TipsPanel>(), nullptr);

    // From -3, five days forward gives index 2, which shows that the stored date survived the
    // wrong clock. The claim then pays 600 on top of the first 200.
    advanceDays(3 + 2); // the clock is right again, two days after the first claim
    p = reopen();
    EXPECT_EQ(p->diffDay, 2);
    EXPECT_EQ(markers(*p, 2), "010");
    click(control(*p, 3, "Sign"));
    EXPECT_EQ(coins(), 800);
    confirmTips();
}

TEST_F(SignPanelTest, AVideoClaimOfTheFirstDayBeforeAnyFreeClaimStillStartsTheCycle) {
    SignPanel* p = open<SignPanel>();
    videos(ScriptedHost::VideoAnswer::Success);
    // No date is stored yet, so this video claim has to write the start date that a free claim
    // would otherwise write.
    click(control(*p, 1, "BuSign"));
    frame();
    EXPECT_EQ(coins(), 200);
    confirmTips();
    click(control(*p, 1, "Sign"));
    EXPECT_EQ(coins(), 200) << "the day is claimed already";
    EXPECT_EQ(PrefsStore::instance().getString("checkDay"), "2026-03-10");
    advanceDays(1);
    p = reopen();
    EXPECT_EQ(p->diffDay, 1);
    click(control(*p, 2, "Sign"));
    // 200 from the video plus 400 for day index 1; the refused free claim in between adds nothing.
    EXPECT_EQ(coins(), 600);
    confirmTips();
}

// The stored count of free claims is held where it is read: a claim counts one more and
// never wraps, and a negative count reads as none.
TEST_F(SignPanelTest, AnEditedClaimCountStaysInRangeAfterAClaim) {
    struct Case {
        int stored;
        int after;
    };
    for (const Case c : {Case{INT_MAX, INT_MAX}, Case{-7, 1}}) {
        SCOPED_TRACE(c.stored);
        PrefsStore& store = PrefsStore::instance();
        store.deleteAll();
        BrawnManager::ResetStatics();
        store.setInt("checkDayCount", c.stored);
        SignPanel* p = reopen();
        click(control(*p, 1, "Sign"));
        EXPECT_EQ(coins(), 200);
        EXPECT_EQ(store.getInt("checkDayCount"), c.after);
        confirmTips();
    }
}

TEST_F(SignPanelTest, TheCoinTable) {
    const int table[] = {200, 400, 600, 700, 900, 1000, 5000};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(SignPanel::RewardCoins(i), table[i]);
    // An index outside 0..6 falls back to the first day's amount instead of reading past the
    // table.
    EXPECT_EQ(SignPanel::RewardCoins(7), 200);
    EXPECT_EQ(SignPanel::RewardCoins(-1), 200);
}

} // namespace

namespace {

// The comparisons are strict, so rectangles that only touch do not overlap: with a.max.x = 100 and
// b.min.x = 100 the second test is false.
bool overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Today's badge sits below its cell; it must stay clear of every other cell and the hint
// under the calendar, whichever day is today.
TEST_F(SignPanelTest, TodaysBadgeCoversNoOtherDayAndNotTheHint) {
    SignPanel* p = open<SignPanel>();
    ASSERT_NE(p, nullptr);
    run(1.0); // the fade-in's scaling is over
    platform::Entity* hint = p->entity().find("Form/Frame/Content/Hint");
    ASSERT_NE(hint, nullptr);
    const platform::Rect hintRect = hint->getComponent<platform::RectTransform>()->screenRect();
    for (int today = 0; today < 7; ++today) {
        // The badge is measured in every cell although only day 1 is today, so all seven layouts
        // are checked without moving the clock.
        platform::Entity* badge = p->checkInButtons.at(today)->find("Today/Badge");
        ASSERT_NE(badge, nullptr) << "day " << today + 1;
        const platform::Rect b = badge->getComponent<platform::RectTransform>()->screenRect();
        for (int other = 0; other < 7; ++other) {
            // A badge belongs to its own cell, so only the other six count.
            if (other == today) continue;
            const platform::Rect cell =
                p->checkInButtons.at(other)->getComponent<platform::RectTransform>()->screenRect();
            EXPECT_FALSE(overlap(b, cell)) << "day " << today + 1 << " over day " << other + 1;
        }
        EXPECT_FALSE(overlap(b, hintRect)) << "day " << today + 1 << " over the hint";
    }
}

// The "Claim" pill belongs to its own cell: upright and wide, it lies wholly inside the cell
// and clear of the cell's amount and its video button.
TEST_F(SignPanelTest, TodaysBadgeLiesInsideItsCellClearOfItsAmountAndVideoButton) {
    const glm::ivec2 screens[] = {{540, 960}, {1280, 720}, {720, 1280}, {1920, 1080}};
    for (const glm::ivec2 screen : screens) {
        world.service<platform::RenderSettings>().setScreenSize(screen.x, screen.y);
        SignPanel* p = reopen();
        ASSERT_NE(p, nullptr);
        run(1.0);
        const auto rectOf = [](platform::Entity* e) {
            return e->getComponent<platform::RectTransform>()->screenRect();
        };
        for (int day = 0; day < 7; ++day) {
            platform::Entity* cell = p->checkInButtons.at(day).get();
            platform::Entity* badge = cell->find("Today/Badge");
            platform::Entity* amount = cell->find("Amount");
            platform::Entity* video = cell->find("BuSign");
            ASSERT_TRUE(badge && amount && video) << "day " << day + 1;
            const platform::Rect c = rectOf(cell);
            const platform::Rect b = rectOf(badge);
            const std::string where = "day " + std::to_string(day + 1) + " at " +
                                      std::to_string(screen.x) + "x" + std::to_string(screen.y);
            EXPECT_TRUE(c.contains(b.min) && c.contains(b.max)) << where << " hangs off its cell";
            EXPECT_FALSE(overlap(b, rectOf(video))) << where << " over the video button";
            EXPECT_FALSE(overlap(b, rectOf(amount))) << where << " over the amount";
        }
    }
}

} // namespace
