// Every panel in a 1280 x 720 window: texts a player can read, controls on the screen and
// apart. A phone's design scaled by width leaves a wide window's texts tiny.

#include "battle/GameLevel.h"
#include "battle/OldUIManager.h"
#include "minigames/FDPanel.h"
#include "minigames/FDYPanel.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "progress/BrawnManager.h"
#include "ui/PanelWorldFixture.h"
#include "ui/panels/BrawnPanel.h"
#include "ui/panels/ExitPanel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GetCoinsPanel.h"
#include "ui/panels/LevelPanel.h"
#include "ui/panels/LogoutPanel.h"
#include "ui/panels/LostPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MsgPanel.h"
#include "ui/panels/PackPanel.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/SettingPanel.h"
#include "ui/panels/ShopPanel.h"
#include "ui/panels/SidebarPanel.h"
#include "ui/panels/SignPanel.h"
#include "ui/panels/TipsPanel.h"
#include "ui/panels/TurnPanel.h"
#include "ui/panels/UnlockPanel.h"
#include "ui/panels/UpgradePanel.h"
#include "ui/panels/WinPanel.h"

#include <glm/geometric.hpp>

#include <functional>
#include <string>
#include <vector>

using platform::Entity;
using platform::Rect;

namespace {

struct Screen {
    int width, height;
    Language language;
    float minTextPixels; // upright keeps the phone's design: only its controls are checked
};

class WideScreenPanelsTest : public PanelWorldTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        world.service<platform::RenderSettings>().setScreenSize(GetParam().width,
                                                                GetParam().height);
        PanelWorldTest::SetUp();
        LanguageManager::SetOverride(GetParam().language);
        returningPlayer();
    }
    void battle() {
        start("MainScene");
        enterBattle(4);
    }
    template <class T>
    Entity* entityOf() {
        T* p = live<T>();
        return p ? &p->entity() : nullptr;
    }

    // The pixels of a text's line: its font size through every scale above it.
    static float textPixels(const platform::TextLabel& label) {
        const glm::mat4 m = label.entity().transform().localToWorld();
        return float(label.fontSize()) * glm::length(glm::vec3(m[1]));
    }
    static bool shownText(const platform::TextLabel& label) {
        return label.entity().activeInHierarchy() && label.enabled() && !label.text().empty() &&
               label.drawColor().w > 0.05f;
    }
    static std::vector<Entity*> controlsOf(Entity& root) {
        std::vector<Entity*> out;
        std::vector<platform::Button*> buttons;
        root.getComponentsInChildren<platform::Button>(buttons, false);
        for (platform::Button* b : buttons) out.push_back(&b->entity());
        std::vector<platform::Slider*> sliders;
        root.getComponentsInChildren<platform::Slider>(sliders, false);
        for (platform::Slider* s : sliders) out.push_back(&s->entity());
        std::vector<platform::Toggle*> toggles;
        root.getComponentsInChildren<platform::Toggle>(toggles, false);
        for (platform::Toggle* t : toggles)
            if (!t->entity().getComponent<platform::Button>()) out.push_back(&t->entity());
        std::erase_if(out, [](Entity* e) {
            return !e->activeInHierarchy() || !e->getComponent<platform::RectTransform>();
        });
        return out;
    }
    static bool within(const Entity& e, const Entity& ancestor) {
        for (const Entity* p = &e; p; p = p->parent())
            if (p == &ancestor) return true;
        return false;
    }

    // `inner` lies inside `outer` and a tap on its middle reaches it.
    bool onTop(const Rect& outer, const Rect& inner, const Entity& innerControl) {
        if (inner.min.x < outer.min.x || inner.min.y < outer.min.y || inner.max.x > outer.max.x ||
            inner.max.y > outer.max.y)
            return false;
        const Entity* hit = world.service<platform::UiSystem>().raycast(inner.center());
        return hit && within(*hit, innerControl);
    }

    void check(Entity& root) {
        const glm::vec2 screen(GetParam().width, GetParam().height);
        std::vector<platform::TextLabel*> labels;
        root.getComponentsInChildren<platform::TextLabel>(labels, false);
        int texts = 0;
        for (const platform::TextLabel* l : labels) {
            if (!shownText(*l)) continue;
            ++texts;
            EXPECT_GE(textPixels(*l), GetParam().minTextPixels - 0.01f)
                << l->entity().path() << " '" << l->text() << "'";
            // Its line's middle on the screen (the box may be wider than the words).
            const glm::vec2 mid = l->rectTransform()->screenCenter();
            const float half = textPixels(*l) * 0.5f;
            EXPECT_TRUE(mid.y - half >= -1.0f && mid.y + half <= screen.y + 1.0f && mid.x >= 0.0f &&
                        mid.x <= screen.x)
                << l->entity().path() << " '" << l->text() << "' leaves the screen";
        }
        EXPECT_GT(texts, 0);
        const std::vector<Entity*> controls = controlsOf(root);
        EXPECT_GT(controls.size(), 0u);
        std::vector<Rect> rects;
        for (Entity* c : controls) {
            const Rect r = c->getComponent<platform::RectTransform>()->screenRect();
            rects.push_back(r);
            EXPECT_TRUE(r.min.x >= -1.0f && r.min.y >= -1.0f && r.max.x <= screen.x + 1.0f &&
                        r.max.y <= screen.y + 1.0f)
                << c->path() << " leaves the screen: " << r.min.x << "," << r.min.y << " - "
                << r.max.x << "," << r.max.y;
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (within(*controls[i], *controls[j]) || within(*controls[j], *controls[i]))
                    continue;
                const Rect& a = rects[i];
                const Rect& b = rects[j];
                // A small button on a card that is a button too: fine while it is on top.
                if (onTop(a, b, *controls[j]) || onTop(b, a, *controls[i])) continue;
                const float dx = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
                const float dy = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
                EXPECT_FALSE(dx > 1.0f && dy > 1.0f)
                    << controls[i]->path() << " overlaps " << controls[j]->path();
            }
    }
};

TEST_P(WideScreenPanelsTest, EveryTextReadsAndEveryControlStaysOnTheScreenApart) {
    struct Case {
        const char* panel;
        std::function<Entity*()> open;
    };
    const Case cases[] = {
        {"menu",
         [this] {
             start("MainScene");
             return entityOf<MainPanel>();
         }},
        {"level map",
         [this] {
             start("MainScene");
             open<LevelPanel>();
             return entityOf<LevelPanel>();
         }},
        {"level map, second page",
         [this] {
             start("MainScene");
             LevelPanel* p = open<LevelPanel>();
             run(1.0);
             p->PageNext();
             return entityOf<LevelPanel>();
         }},
        {"upgrades",
         [this] {
             start("MainScene");
             open<UpgradePanel>();
             return entityOf<UpgradePanel>();
         }},
        {"shop",
         [this] {
             start("MainScene");
             open<ShopPanel>();
             return entityOf<ShopPanel>();
         }},
        {"sign-in",
         [this] {
             start("MainScene");
             open<SignPanel>();
             return entityOf<SignPanel>();
         }},
        {"settings",
         [this] {
             start("MainScene");
             open<SettingPanel>();
             return entityOf<SettingPanel>();
         }},
        {"wheel",
         [this] {
             start("MainScene");
             open<TurnPanel>();
             return entityOf<TurnPanel>();
         }},
        {"starter pack",
         [this] {
             start("MainScene");
             open<PackPanel>();
             return entityOf<PackPanel>();
         }},
        {"free stamina",
         [this] {
             start("MainScene");
             open<BrawnPanel>();
             return entityOf<BrawnPanel>();
         }},
        {"free coins",
         [this] {
             start("MainScene");
             open<GetCoinsPanel>();
             return entityOf<GetCoinsPanel>();
         }},
        {"exit",
         [this] {
             start("MainScene");
             open<ExitPanel>();
             return entityOf<ExitPanel>();
         }},
        {"logout",
         [this] {
             start("MainScene");
             open<LogoutPanel>();
             return entityOf<LogoutPanel>();
         }},
        {"message",
         [this] {
             start("MainScene");
             open<MsgPanel>();
             return entityOf<MsgPanel>();
         }},
        {"side bar",
         [this] {
             start("MainScene");
             open<SidebarPanel>();
             return entityOf<SidebarPanel>();
         }},
        {"tips",
         [this] {
             start("MainScene");
             open<TipsPanel>();
             return entityOf<TipsPanel>();
         }},
        {"unlock",
         [this] {
             start("MainScene");
             open<UnlockPanel>();
             return entityOf<UnlockPanel>();
         }},
        {"lucky bag",
         [this]() -> Entity* {
             start("MainScene");
             host.operate("Random props");
             frame();
             frame();
             return entityOf<FDPanel>();
         }},
        {"rain",
         [this]() -> Entity* {
             start("MainScene");
             host.operate("Lucky bag rain");
             frame();
             frame();
             return entityOf<FDYPanel>();
         }},
        {"HUD",
         [this] {
             battle();
             return entityOf<GamePanel>();
         }},
        {"pause",
         [this] {
             battle();
             open<PausePanel>();
             return entityOf<PausePanel>();
         }},
        {"win",
         [this] {
             battle();
             open<WinPanel>();
             return entityOf<WinPanel>();
         }},
        {"revive",
         [this] {
             battle();
             OldUIManager::ResurrectionNum = 0;
             open<LostPanel>();
             return entityOf<LostPanel>();
         }},
        {"loss",
         [this] {
             battle();
             OldUIManager::ResurrectionNum = LostPanel::kRevivesPerBattle;
             open<LostPanel>();
             return entityOf<LostPanel>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Entity* root = c.open();
        if (HasFatalFailure()) return;
        ASSERT_NE(root, nullptr);
        run(1.5); // shown, its buttons popped in
        check(*root);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WideScreenPanelsTest,
                         ::testing::Values(Screen{1280, 720, Language::English, 16.0f},
                                           Screen{1280, 720, Language::Chinese, 16.0f},
                                           Screen{540, 960, Language::English, 0.0f},
                                           Screen{540, 960, Language::Chinese, 0.0f}));

} // namespace
