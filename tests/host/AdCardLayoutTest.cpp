// Where the game puts the host's native-ad card: never over a control of what is open with it.

#include "host/AdCardLayout.h"
#include "host/ADCanvasInfo.h"

#include "battle/GameLevel.h"
#include "battle/OldUIManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "progress/BrawnManager.h"
#include "ui/PanelWorldFixture.h"
#include "ui/panels/LostPanel.h"
#include "ui/panels/SettingPanel.h"
#include "ui/panels/WinPanel.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using platform::Rect;

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// --------------------------------------------------------------------------- the rule

TEST(AdCardPlaceTest, TheCardTakesTheLargestFreePartNearestTheBottomCentre) {
    const Rect screen{{0, 0}, {1000, 1000}};
    const glm::vec2 card{400, 300}, bottom{500, 0};
    struct Case {
        const char* what;
        std::vector<Rect> controls;
        bool fits;
        float scale;
        glm::vec2 center;
    };
    const Case cases[] = {
        {"empty screen: natural size at the bottom", {}, true, 1.0f, {500, 150}},
        {"a row across the bottom: above it", {{{0, 0}, {1000, 400}}}, true, 1.0f, {500, 550}},
        {"a dialog in the middle: below it, smaller",
         {{{100, 250}, {900, 1000}}},
         true,
         250.0f / 300.0f,
         {500, 125}},
        {"a column left and one right: between them",
         {{{0, 0}, {200, 1000}}, {{800, 0}, {1000, 1000}}},
         true,
         1.0f,
         {500, 150}},
        {"no room for the smallest card", {{{0, 0}, {1000, 900}}}, false, 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AdCardLayout::Placement p = AdCardLayout::Place(c.controls, screen, card, 0, bottom);
        ASSERT_EQ(p.fits, c.fits);
        if (!p.fits) continue;
        EXPECT_NEAR(p.scale, c.scale, 1e-3f);
        EXPECT_NEAR(p.center.x, c.center.x, 0.5f);
        EXPECT_NEAR(p.center.y, c.center.y, 0.5f);
        const Rect placed{p.center - card * p.scale * 0.5f, p.center + card * p.scale * 0.5f};
        for (const Rect& control : c.controls) EXPECT_FALSE(overlap(placed, control));
    }
}

TEST(AdCardPlaceTest, TheMarginIsKeptFromControlsAndEdges) {
    const Rect screen{{0, 0}, {1000, 1000}};
    const std::vector<Rect> controls{{{0, 500}, {1000, 1000}}};
    const auto p = AdCardLayout::Place(controls, screen, {400, 300}, 20, {500, 0});
    ASSERT_TRUE(p.fits);
    const float half = 300 * p.scale * 0.5f;
    EXPECT_GE(p.center.y - half, 20.0f - 1e-3f);
    EXPECT_LE(p.center.y + half, 480.0f + 1e-3f);
}

TEST(AdCardPlaceTest, ACappedCardTakesItsCapNearestTheBottomCentre) {
    // The fallback where nothing clear of the texts is big enough: the smallest card.
    const Rect screen{{0, 0}, {1000, 1000}};
    const std::vector<Rect> controls{{{0, 0}, {300, 1000}}};
    const auto p = AdCardLayout::Place(controls, screen, {400, 300}, 0, {500, 0}, 0.45f);
    ASSERT_TRUE(p.fits);
    EXPECT_NEAR(p.scale, 0.45f, 1e-4f);
    EXPECT_NEAR(p.center.x, 500.0f, 0.5f);
    EXPECT_NEAR(p.center.y, 300 * 0.45f * 0.5f, 0.5f);
}

// ---------------------------------------------------------- every panel that opens with a card

struct Screen {
    int width, height;
};

class AdCardPanelsTest : public PanelWorldTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        world.service<platform::RenderSettings>().setScreenSize(GetParam().width,
                                                                GetParam().height);
        PanelWorldTest::SetUp();
        returningPlayer();
    }
    void battle() {
        start("MainScene");
        enterBattle(4);
    }
    // The host hands over the simulated host's banner (no picture to fetch).
    void deliverAd() {
        const nlohmann::json ad = {{"code", 200},
                                   {"adList",
                                    {{{"adId", "card"},
                                      {"title", "Tank Heroes"},
                                      {"source", "QEL Games"},
                                      {"clickBtnTxt", "Play"},
                                      {"creativeType", 5}}}}};
        host.hostCall("callNaviteData", ad.dump());
    }
    // Every control a player could touch on the panel canvas: what a dialog's dimmer covers
    // is out of reach. Asked with the card out of the way.
    std::vector<const platform::RectTransform*> controls(platform::Entity& card) {
        std::vector<const platform::RectTransform*> out;
        platform::Entity* canvas = UIManager::Instance().canvasTrans.get();
        std::vector<platform::Entity*> all;
        auto take = [&](auto* component) { all.push_back(&component->entity()); };
        std::vector<platform::Button*> buttons;
        canvas->getComponentsInChildren<platform::Button>(buttons, false);
        for (platform::Button* b : buttons) take(b);
        std::vector<platform::Slider*> sliders;
        canvas->getComponentsInChildren<platform::Slider>(sliders, false);
        for (platform::Slider* s : sliders) take(s);
        std::vector<platform::Toggle*> toggles;
        canvas->getComponentsInChildren<platform::Toggle>(toggles, false);
        for (platform::Toggle* t : toggles) take(t);
        card.setActive(false);
        auto& ui = world.service<platform::UiSystem>();
        for (platform::Entity* e : all) {
            const auto* rt = e->getComponent<platform::RectTransform>();
            if (!rt) continue;
            const platform::Entity* hit = ui.raycast(rt->screenRect().center());
            bool reached = false;
            for (; hit && !reached; hit = hit->parent()) reached = hit == e;
            if (reached) out.push_back(rt);
        }
        card.setActive(true);
        return out;
    }
    // The shown texts of a panel (its stars are texts too).
    static std::vector<const platform::TextLabel*> texts(platform::Entity& panel) {
        std::vector<platform::TextLabel*> labels;
        panel.getComponentsInChildren<platform::TextLabel>(labels, false);
        std::vector<const platform::TextLabel*> out;
        for (const platform::TextLabel* l : labels)
            if (!l->text().empty() && l->drawColor().w > 0.0f) out.push_back(l);
        return out;
    }
};

TEST_P(AdCardPanelsTest, NoControlOrTextOfAPanelOpenWithTheCardLiesUnderIt) {
    struct Case {
        const char* panel;
        std::function<void()> open;
        std::function<platform::Entity*()> panelEntity;
        std::size_t controls; // at least, that a player can touch
    };
    auto entityOf = [this](auto* component) -> platform::Entity* {
        return component ? &component->entity() : nullptr;
    };
    const Case cases[] = {
        {"win",
         [this] {
             battle();
             UIManager::Instance().ShowPanel<WinPanel>();
         },
         [&] { return entityOf(world.findComponent<WinPanel>()); }, 3},
        {"revive",
         [this] {
             battle();
             OldUIManager::ResurrectionNum = 0;
             UIManager::Instance().ShowPanel<LostPanel>();
         },
         [&] { return entityOf(world.findComponent<LostPanel>()); }, 3},
        {"loss",
         [this] {
             battle();
             OldUIManager::ResurrectionNum = LostPanel::kRevivesPerBattle;
             UIManager::Instance().ShowPanel<LostPanel>();
         },
         [&] { return entityOf(world.findComponent<LostPanel>()); }, 2},
        {"settings",
         [this] {
             start("MainScene");
             UIManager::Instance().ShowPanel<SettingPanel>();
         },
         [&] { return entityOf(world.findComponent<SettingPanel>()); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.open();
        if (HasFatalFailure()) return;
        deliverAd();
        run(1.5); // the panel and its buttons have popped in
        auto* view = world.findComponent<ADCanvasInfo>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->shown());
        const platform::RectTransform* card =
            view->NativeAd->getComponent<platform::RectTransform>();
        const Rect placed = card->screenRect();
        const float shortSide = float(std::min(GetParam().width, GetParam().height));
        EXPECT_GE(placed.width(), 0.4f * shortSide) << "a card big enough to read";
        const auto all = controls(card->entity());
        EXPECT_GE(all.size(), c.controls);
        for (const platform::RectTransform* control : all)
            EXPECT_FALSE(overlap(placed, control->screenRect())) << control->entity().path();
        // Nor does it hide what the panel tells: its titles, stars, coins and kills.
        platform::Entity* panel = c.panelEntity();
        ASSERT_NE(panel, nullptr);
        const auto told = texts(*panel);
        EXPECT_GT(told.size(), 3u);
        for (const platform::TextLabel* text : told)
            EXPECT_FALSE(overlap(placed, AdCardLayout::RestingRect(*text->rectTransform())))
                << text->entity().path() << " '" << text->text() << "'";
        // A wide screen has room beside the dialog: the card stays off its frame.
        if (GetParam().width > GetParam().height) {
            const platform::Entity* frame = panel->find("Form/Frame");
            ASSERT_NE(frame, nullptr);
            EXPECT_FALSE(overlap(placed, AdCardLayout::RestingRect(
                                             *frame->getComponent<platform::RectTransform>())));
        }
        // Whatever lies under the card's middle is the card's, not the panel's.
        platform::Entity* hit = world.service<platform::UiSystem>().raycast(placed.center());
        ASSERT_NE(hit, nullptr);
        bool onCard = false;
        for (const platform::Entity* e = hit; e; e = e->parent()) onCard |= e == &card->entity();
        EXPECT_TRUE(onCard) << hit->path();
        view->onNativeClose();
        UIManager::Instance().HidePanel<WinPanel>();
        UIManager::Instance().HidePanel<LostPanel>();
        UIManager::Instance().HidePanel<SettingPanel>();
        run(1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, AdCardPanelsTest,
                         ::testing::Values(Screen{540, 960}, Screen{1280, 720}));

} // namespace
