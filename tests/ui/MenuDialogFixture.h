#pragma once

#include "battle/GameStaticsFixture.h"
#include "host/AdShow.h"
#include "host/ClientIdeMessage.h"
#include "host/ScriptedHost.h"
#include "language/LanguageManager.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "progress/LocalClock.h"
#include "ui/UIManager.h"
#include "ui/panels/TipsPanel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// The menu scene with the shipped managers, templates and a scripted host, and a local clock
// the test moves by hand.
class MenuDialogTest : public GameStaticsTest {
protected:
    using Call = platform::ScriptedTransport::Call;
    using Clock = std::chrono::system_clock;
    static constexpr float kFrame = 1.0f / 60.0f;

    static inline Clock::time_point now;

    void SetUp() override {
        GameStaticsTest::SetUp();
        ClientIdeMessage::ResetStatics();
        AdShow::ResetStatics();
        LanguageManager::SetOverride(Language::English);
        // Mid-morning local time, so whole days later stay on clear calendar days.
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 10;
        t.tm_hour = 10;
        t.tm_isdst = -1;
        now = Clock::from_time_t(std::mktime(&t));
        LocalClock::SetNowSource([] { return now; });
        world.resources().setRoot(TANK_RESOURCE_DIR);
        const auto text = world.resources().readText("Scenes/BuildList", {".json"});
        ASSERT_TRUE(text);
        world.setBuildList(nlohmann::json::parse(*text, nullptr, true, true));
        // The host answers every channel request unless a test says otherwise.
        channel(nlohmann::json::object());
        world.instantiate("Prefabs/Managers/GameManagers");
        world.loadScene("MainScene");
        world.step(0.0f);
        world.step(0.0f);
        sent();
    }
    void TearDown() override {
        LocalClock::ResetStatics();
        LanguageManager::SetOverride(std::nullopt);
        ClientIdeMessage::ResetStatics();
        GameStaticsTest::TearDown();
    }

    void frame() { world.step(kFrame); }
    void run(double seconds) {
        const double until = world.time().realTime + seconds - 1e-6;
        while (world.time().realTime < until) world.step(kFrame);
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

    // Shows a panel and lets it start (its Init binds the buttons).
    template <class T>
    T* open() {
        T* panel = UIManager::Instance().template ShowPanel<T>();
        for (int i = 0; i < 3; ++i) frame(); // start, then the host's answers
        return panel;
    }
    template <class T>
    T* shown() {
        BasePanel* p = UIManager::Instance().FindPanel(T::kTypeName);
        return p && p->entity().activeSelf() && !p->hiding() ? dynamic_cast<T*>(p) : nullptr;
    }
    template <class T>
    bool live() {
        return UIManager::Instance().FindPanel(T::kTypeName) != nullptr;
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

    static void click(platform::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick().invoke();
    }
    template <class T>
    static bool visible(const platform::Ref<T>& ref) {
        const T* c = ref.get();
        return c && c->entity().activeInHierarchy();
    }
    std::vector<Call> sent() { return host.drainCalls(); }
    static bool has(const std::vector<Call>& calls, std::string_view method,
                    std::string_view text = {}) {
        for (const Call& c : calls)
            if (c.method == method && (text.empty() || c.text == text)) return true;
        return false;
    }
    static int count(const std::vector<Call>& calls, std::string_view method) {
        int n = 0;
        for (const Call& c : calls) n += c.method == method;
        return n;
    }

    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
};
