#pragma once

// A world over the shipped templates with a scripted host, for the shops and the reward
// dialogs. Panels are clicked through their buttons, as a player would.

#include "battle/GameStaticsFixture.h"
#include "host/AdShow.h"
#include "host/ClientIdeMessage.h"
#include "host/ScriptedHost.h"
#include "language/LanguageManager.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

class ShopFixture : public GameStaticsTest {
protected:
    using Call = platform::ScriptedTransport::Call;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        GameStaticsTest::SetUp();
        ClientIdeMessage::ResetStatics();
        AdShow::ResetStatics();
        world.resources().setRoot(TANK_RESOURCE_DIR);
        const auto text = world.resources().readText("Scenes/BuildList", {".json"});
        ASSERT_TRUE(text);
        world.setBuildList(nlohmann::json::parse(*text, nullptr, true, true));
        LanguageManager::SetOverride(Language::English);
        // A player who has started the game before: the menu's first start leaves the wallet.
        platform::PrefsStore::instance().setInt("FirstTestValue", 1);
        // The receiver of the host's answers, as the first scene brings it.
        world.instantiate("Prefabs/Managers/GameManagers");
        world.step(0.0f);
    }
    void TearDown() override {
        LanguageManager::SetOverride(std::nullopt);
        ClientIdeMessage::ResetStatics();
        GameStaticsTest::TearDown();
    }

    void frame() { world.step(kFrame); }
    void run(double seconds) {
        const double until = world.time().realTime + seconds - 1e-6;
        while (world.time().realTime < until) world.step(kFrame);
    }
    // Shows a panel and lets it start (binding its buttons).
    template <class T>
    T* open() {
        T* panel = UIManager::Instance().ShowPanel<T>();
        frame();
        return panel;
    }
    template <class T>
    T* shown() {
        BasePanel* p = UIManager::Instance().FindPanel(T::kTypeName);
        auto* panel = dynamic_cast<T*>(p);
        return panel && panel->entity().activeSelf() && !panel->hiding() ? panel : nullptr;
    }
    template <class T>
    T* live() {
        return dynamic_cast<T*>(UIManager::Instance().FindPanel(T::kTypeName));
    }
    static void click(platform::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick().invoke();
    }
    template <class R>
    static void click(const R& ref) {
        click(ref.get());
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
    static int stored(const std::string& key) {
        return platform::PrefsStore::instance().getInt(key);
    }

    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
};
