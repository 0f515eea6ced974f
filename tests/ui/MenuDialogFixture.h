#pragma once

#include "platform/log/Log.h"
#include "progress/LocalClock.h"
#include "ui/PanelWorldFixture.h"
#include "ui/panels/TipsPanel.h"

#include <chrono>
#include <ctime>

// The menu scene with the shipped managers, templates and a scripted host, and a local clock
// the test moves by hand.
class MenuDialogTest : public PanelWorldTest {
protected:
    using Clock = std::chrono::system_clock;

    static inline Clock::time_point now;

    void SetUp() override {
        PanelWorldTest::SetUp();
        if (HasFatalFailure()) return;
        // Mid-morning local time, so whole days later stay on clear calendar days.
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 10;
        t.tm_hour = 10;
        t.tm_isdst = -1;
        now = Clock::from_time_t(std::mktime(&t));
        LocalClock::SetNowSource([] { return now; });
        // The host answers every channel request unless a test says otherwise.
        channel(nlohmann::json::object());
        start("MainScene");
        sent();
    }
    void TearDown() override {
        LocalClock::ResetStatics();
        PanelWorldTest::TearDown();
    }

    void advanceDays(int days) { now += std::chrono::hours(24 * days); }

    // Channel requests answered at once with these options (merged over plain defaults).
    void channel(nlohmann::json options) {
        nlohmann::json o = {{"showExit", false}, {"showLogout", false}, {"showMail", false}};
        if (options.is_object()) o.update(options);
        host.setAuto(ScriptedHost::VideoAnswer::None, o, "none");
    }
    void videos(ScriptedHost::VideoAnswer answer) {
        host.setAuto(answer, nlohmann::json::object(), "none");
    }

    // Shows a panel and lets it start, then the host's answers.
    template <class T>
    T* open() {
        return PanelWorldTest::open<T>(3);
    }

    // Confirms the open reward dialog with its button (a dialog shown this frame binds it when
    // it starts, on the next).
    void confirmTips() {
        frame();
        TipsPanel* tips = shown<TipsPanel>();
        ASSERT_NE(tips, nullptr) << "a reward dialog is open";
        click(tips->getBtn.get());
        frame();
    }

    template <class T>
    static bool visible(const platform::Ref<T>& ref) {
        const T* c = ref.get();
        return c && c->entity().activeInHierarchy();
    }
};
