#include "ui/panels/SignPanel.h"

#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/TipsPanel.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>

using platform::Log;
using platform::PrefsStore;

namespace {

void refreshMainPanel() {
    if (auto* main = dynamic_cast<MainPanel*>(UIManager::Instance().FindPanel("MainPanel"))) {
        main->ChangeBrawn();
        main->ChangeCoins();
    }
}

// A calendar that is fading out counts as gone, so a late video answer goes to the store and not
// into its array.
SignPanel* liveCalendar() {
    auto* panel = dynamic_cast<SignPanel*>(UIManager::Instance().FindPanel(SignPanel::kTypeName));
    return panel && !panel->hiding() ? panel : nullptr;
}

// Free claims ever made. An edited save may hold anything: the count is held to 0..INT_MAX
// where it is read, and stops there rather than wrapping.
int claimCount() { return PrefsStore::instance().getInt(SignPanel::kCountKey, 0, INT_MAX); }

void countClaim() {
    const int count = claimCount();
    PrefsStore::instance().setInt(SignPanel::kCountKey, count < INT_MAX ? count + 1 : count);
}

} // namespace

void SignPanel::Init() {
    PanelButtons::Bind(*this, closeBtn, "closeBtn",
                       [] { UIManager::Instance().HidePanel<SignPanel>(); });
    for (std::size_t i = 0; i < checkInButtons.size(); ++i) {
        platform::Entity* cell = checkInButtons[i].get();
        // One unset cell is logged and skipped; the remaining days still get their buttons.
        if (!cell) {
            Log::error("SignPanel '{}': day cell {} is not set", entity().path(), i + 1);
            continue;
        }
        // The handlers carry the day number, 1 for index 0 and 7 for index 6; Sign and BuSign
        // subtract the 1 again. It is captured by value, since the loop variable is gone by the
        // time of a press.
        const int day = static_cast<int>(i) + 1;
        auto bind = [&](std::string_view name, std::function<void()> action) {
            platform::Entity* child = cell->find(name);
            platform::Button* b = child ? child->getComponent<platform::Button>() : nullptr;
            PanelButtons::Bind(*this, platform::Ref<platform::Button>(b),
                               cell->name() + "/" + std::string(name), std::move(action));
        };
        bind("Sign", [this, day] { Sign(day); });
        bind("BuSign", [this, day] { BuSign(day); });
    }
    Redraw();
}

void SignPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void SignPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

std::string SignPanel::recordKey(int dayIndex) {
    return std::string(kRecordKey) + std::to_string(dayIndex);
}

void SignPanel::storeRecords() const {
    PrefsStore& store = PrefsStore::instance();
    for (int i = 0; i < kDays; ++i) store.setInt(recordKey(i), checkInRecords[i]);
}

void SignPanel::Redraw() {
    PrefsStore& store = PrefsStore::instance();
    if (claimCount() > 0) {
        const std::string stored = store.getString(kDayKey);
        const auto start = ParseDate(stored);
        const int days = start ? AdShow::AdDayDiff(*start, LocalClock::Now()) : 0;
        if (!stored.empty() && (!start || days >= rewardDay)) {
            // The cycle is over (or its date unreadable): the calendar starts afresh, and the
            // next free claim begins the new cycle on its own date.
            if (!start)
                Log::warn("SignPanel: the stored sign-in date '{}' cannot be read; a new cycle "
                          "starts",
                          stored);
            else
                Log::info("SignPanel: the cycle begun {} is over; a new cycle starts", stored);
            store.setString(kDayKey, "");
            for (int i = 0; i < kDays; ++i) store.setInt(recordKey(i), NotSigned);
            diffDay = 0;
        } else {
            diffDay = start ? std::min(days, rewardDay) : 0;
        }
    }
    Log::info("diffDay {}", diffDay);

    for (int i = 0; i < kDays; ++i) {
        int state = store.getInt(recordKey(i), NotSigned, Signed);
        if (i > diffDay && state != Signed) state = NotToday;
        checkInRecords[i] = state;
    }
    for (std::size_t i = 0; i < checkInButtons.size() && i < kDays; ++i) {
        platform::Entity* cell = checkInButtons[i].get();
        if (!cell) continue;
        const int state = checkInRecords[i];
        const bool today = static_cast<int>(i) == diffDay;
        // A signed day offers no make-up video.
        if (platform::Entity* video = cell->find("BuSign")) video->setActive(state != Signed);
        if (state == Signed)
            setMarkers(*cell, false, false, true);
        else if (today)
            setMarkers(*cell, false, true, false);
        else if (state == NotToday)
            setMarkers(*cell, true, false, false);
        // An unsigned day before today keeps its markers.
    }
}

void SignPanel::setMarkers(platform::Entity& cell, bool notToday, bool today, bool signed_) const {
    const bool on[] = {notToday, today, signed_};
    for (int k = 0; k < 3; ++k) {
        if (platform::Entity* marker = cell.child(3 + k))
            marker->setActive(on[k]);
        else
            Log::error("SignPanel: day cell '{}' has no marker child {}", cell.name(), 3 + k);
    }
}

void SignPanel::Sign(int id) {
    signId = id - 1;
    PrefsStore& store = PrefsStore::instance();
    // A cycle runs from its stored date; after the date was cleared the claim starts anew.
    const bool cycleRuns = !store.getString(kDayKey).empty();
    if (claimCount() >= 1 && cycleRuns && diffDay <= 0) {
        AdShow::AdAlert("今日已签到!", "Signed in!");
        return;
    }
    if (diffDay < 0 || diffDay >= kDays) {
        Log::warn("SignPanel: no day of the cycle is today ({}); nothing to claim", diffDay);
        return;
    }
    int& today = checkInRecords[diffDay];
    if (today == NotSigned || today == NotToday) {
        today = Signed;
        int open = 0;
        for (int s : checkInRecords) open += s == NotSigned;
        Log::info("今日签到成功，未签到天数为{}", open);
        countClaim();
        if (diffDay == 0) store.setString(kDayKey, DateText(LocalClock::Now()));
        GetReward(diffDay);
    } else {
        Log::info("今日已签到");
        // The first day was claimed by video before any free claim: the cycle still has to
        // begin today, or the calendar would never move on.
        if (diffDay == 0 && !cycleRuns) {
            countClaim();
            store.setString(kDayKey, DateText(LocalClock::Now()));
        }
    }
    storeRecords();
    Redraw();
}

void SignPanel::BuSign(int id) {
    if (id < 1 || id > kDays) {
        Log::error("SignPanel: BuSign of day {} (days are 1 to {})", id, kDays);
        return;
    }
    signId = id - 1;
    Log::info("补签{}", signId);
    const int day = signId;
    if (isSigned(this, day)) {
        // A make-up claim signs a day that is not signed yet; a signed day pays nothing more.
        Log::info("SignPanel: day {} is signed already; no video is asked for", id);
        return;
    }
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true,
                             [day](bool watched) { OnVideoResult(day, watched); });
}

void SignPanel::OnVideoResult(int dayIndex, bool watched) {
    if (!watched) {
        AdShow::AdAlert("观看完整视频才能补签成功!",
                        "Only by watching the complete video can the endorsement be successful!");
        return;
    }
    if (dayIndex < 0 || dayIndex >= kDays) return;
    SignPanel* panel = liveCalendar();
    if (isSigned(panel, dayIndex)) {
        // Two claims of one day were under way (the button pressed twice before the answer).
        Log::info("SignPanel: day {} was signed meanwhile; the video pays nothing", dayIndex + 1);
        return;
    }
    if (panel) {
        panel->checkInRecords[dayIndex] = Signed;
    } else {
        PrefsStore::instance().setInt(recordKey(dayIndex), Signed);
        Log::info("SignPanel: the video claim of day {} arrived after the calendar closed",
                  dayIndex + 1);
    }
    GetReward(dayIndex);
    if (panel) {
        panel->storeRecords();
        panel->Redraw();
    }
}

bool SignPanel::isSigned(const SignPanel* panel, int dayIndex) {
    if (panel && panel->checkInRecords[dayIndex] == Signed) return true;
    return PrefsStore::instance().getInt(recordKey(dayIndex), NotSigned, Signed) == Signed;
}

// Index 0 gives 200 coins and index 6 gives 5000; an index outside the week falls back to 200
// instead of reading past the table.
int SignPanel::RewardCoins(int dayIndex) {
    static constexpr int kCoins[kDays] = {200, 400, 600, 700, 900, 1000, 5000};
    return dayIndex >= 0 && dayIndex < kDays ? kCoins[dayIndex] : 200;
}

// The coins are added before the dialog opens, so the reward does not depend on the player
// confirming it. The dialog's callback only refreshes the main panel's figures.
void SignPanel::GetReward(int today) {
    const int amount = RewardCoins(today);
    BrawnManager::Instance().AddCoins(amount);
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    if (TipsPanel* tips = ui.GetPanel<TipsPanel>())
        tips->UpdateContext(1, amount, [] { refreshMainPanel(); });
    else
        refreshMainPanel(); // no dialog to confirm: the coins are in the wallet all the same
}

std::string SignPanel::DateText(LocalClock::TimePoint time) {
    // The standard leaves open whether to_time_t rounds or truncates; flooring first keeps
    // 23:59:59.7 on its own date.
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[40];
    // A tm counts years from 1900 and months from 0, so 124, 2 and 31 print as 2024-03-31.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return buffer;
}

std::optional<LocalClock::TimePoint> SignPanel::ParseDate(std::string_view text) {
    const std::string s(text);
    int year = 0, month = 0, day = 0, consumed = 0;
    if (s.size() != 10 ||
        std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 ||
        consumed != 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (year < 1970 || !date.ok()) return std::nullopt;
    // Noon is on the same date whatever daylight saving does that day.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) ||
        !LocalClock::InRange(std::chrono::sys_seconds{std::chrono::seconds{t}}))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

TANK_REGISTER_COMPONENT(SignPanel)
