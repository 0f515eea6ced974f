#pragma once

// A world over the shipped scenes and templates with a scripted host, in English, for tests
// that drive panels through their buttons as a player would.

#include "battle/GameLevel.h"
#include "battle/GameStaticsFixture.h"
#include "host/AdShow.h"
#include "host/ClientIdeMessage.h"
#include "host/ScriptedHost.h"
#include "language/LanguageManager.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "progress/BrawnManager.h"
#include "ui/UIManager.h"
#include "ui/panels/WinPanel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

class PanelWorldTest : public GameStaticsTest {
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
    }
    void TearDown() override {
        LanguageManager::SetOverride(std::nullopt);
        ClientIdeMessage::ResetStatics();
        GameStaticsTest::TearDown();
    }

    // A player who has started the game before: the menu's first start leaves the wallet.
    static void returningPlayer() { platform::PrefsStore::instance().setInt("FirstTestValue", 1); }
    // The managers the first scene carries, then that scene, started.
    void start(const std::string& scene) {
        if (scene != world.buildList()[0]) world.instantiate("Prefabs/Managers/GameManagers");
        world.loadScene(scene);
        world.step(0.0f);
        world.step(0.0f);
    }

    // Level number n (1..20) entered from the menu as the level select would, one frame run.
    void enterBattle(int n) {
        const auto level = WinPanel::LevelOfNumber(n);
        ASSERT_TRUE(level);
        world.findComponent<GameLevel>()->EnterSubLevel(level->first, level->second);
        BrawnManager::Instance().tempLevelId = n;
        world.loadScene("GameScene");
        world.step(0.0f);
        frame();
        ASSERT_EQ(world.sceneName(), "GameScene");
    }

    // One frame, or frames for that many real seconds.
    void frame() { world.step(kFrame); }
    void run(double seconds) {
        const double until = world.time().realTime + seconds - 1e-6;
        while (world.time().realTime < until) world.step(kFrame);
    }
    // Runs until the condition holds (false after `limit` real seconds).
    template <class F>
    bool runUntil(F condition, double limit = 30.0) {
        const double until = world.time().realTime + limit;
        while (!condition()) {
            if (world.time().realTime > until) return false;
            world.step(kFrame);
        }
        return true;
    }

    // Shows a panel and lets it start (its Init binds the buttons).
    template <class T>
    T* open(int frames = 1) {
        T* panel = UIManager::Instance().template ShowPanel<T>();
        for (int i = 0; i < frames; ++i) frame();
        return panel;
    }
    // The live panel of type T on screen and not on its way out, or null.
    template <class T>
    T* shown() {
        T* panel = live<T>();
        return panel && panel->entity().activeSelf() && !panel->hiding() ? panel : nullptr;
    }
    // The live panel of type T, shown or hidden, or null; creates none.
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

    // The host calls since the last look; an empty text matches any.
    std::vector<Call> sent() { return host.drainCalls(); }
    static bool has(const std::vector<Call>& calls, std::string_view method,
                    std::string_view text = {}) {
        for (const Call& c : calls)
            if (c.method == method && (text.empty() || c.text == text)) return true;
        return false;
    }
    static int count(const std::vector<Call>& calls, std::string_view method,
                     std::string_view text = {}) {
        int n = 0;
        for (const Call& c : calls) n += c.method == method && (text.empty() || c.text == text);
        return n;
    }

    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
};
