#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "progress/LocalClock.h"
#include "ui/BasePanel.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The seven-day sign-in calendar. Today's day is claimed for free; any day not signed yet can
// be claimed for a rewarded video. The cycle starts with the first free claim and follows the
// calendar from that date; once its seven days have passed, the next opening starts a new cycle.
//
// Each cell of `checkInButtons` carries its markers as children 3 (not today's free claim),
// 4 (today) and 5 (signed), and two controls found by name: "Sign" (free claim) and
// "BuSign" (video claim), which pass the cell's day number 1 to 7.
class SignPanel : public BasePanel {
    TANK_COMPONENT(SignPanel)
public:
    static constexpr int kDays = 7;
    enum State { NotSigned = 0, NotToday = 1, Signed = 2 };

    static constexpr std::string_view kCountKey = "checkDayCount";
    static constexpr std::string_view kDayKey = "checkDay";
    static constexpr std::string_view kRecordKey = "CheckInRecord"; // + day index 0..6
    static constexpr std::string_view kVideoTag = "sign";

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("closeBtn", closeBtn);
        v("checkInButtons", checkInButtons);
        v("rewardDay", rewardDay);
    }

    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Reads the stored cycle, works out today's index and sets every cell's markers.
    void Redraw();
    // Free claim of today; `id` is the pressed cell's day number.
    void Sign(int id);
    // Claim of day `id` for a rewarded video; a signed day asks for none.
    void BuSign(int id);
    // Grants the coins of day index `today` and announces them in the reward dialog.
    static void GetReward(int today);
    static int RewardCoins(int dayIndex);

    // The video's answer. It reaches the calendar through the panel manager, so a claim is
    // granted even when the calendar was closed while the video played; it signs the day and
    // pays once, and nothing when the day is signed already.
    static void OnVideoResult(int dayIndex, bool watched);

    // "checkDay" holds the local calendar date as "2024-03-31", whatever the locale.
    static std::string DateText(LocalClock::TimePoint time);
    // Local noon of that date; none when the text is not such a date or lies outside the
    // clock's range.
    [[nodiscard]] static std::optional<LocalClock::TimePoint> ParseDate(std::string_view text);

    platform::Ref<platform::Button> closeBtn;
    std::vector<platform::Ref<platform::Entity>> checkInButtons;
    std::array<int, kDays> checkInRecords{}; // State of each day
    int diffDay = 0;   // today's index in the cycle; 0 until computed, below 0 if the clock
                       // was set back before the cycle began, rewardDay once it is over
    int signId = 0;    // day index last passed to Sign or BuSign
    int rewardDay = 7; // cap of diffDay

private:
    static std::string recordKey(int dayIndex);
    // Signed in the live calendar's records or in the store.
    static bool isSigned(const SignPanel* panel, int dayIndex);
    void storeRecords() const;
    void setMarkers(platform::Entity& cell, bool notToday, bool today, bool signed_) const;
};
