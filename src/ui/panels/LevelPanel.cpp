#include "ui/panels/LevelPanel.h"

#include "battle/GameLevel.h"
#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/BrawnManager.h"
#include "ui/LevelButton.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/UnlockPanel.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>

void LevelPanel::Init() {
    menuScene = SceneStarter::Find(world(), "MenuScene");
    PanelButtons::Bind(*this, CloseBtn, "CloseBtn",
                       [] { UIManager::Instance().HidePanel<LevelPanel>(); });
    PanelButtons::BindSilent(*this, PrevBtn, "PrevBtn", [this] { PagePrev(); });
    PanelButtons::BindSilent(*this, NextBtn, "NextBtn", [this] { PageNext(); });
    PanelButtons::Bind(*this, UnlockBtn, "UnlockBtn", [this] { UnLocked(); });
    for (const auto& ref : levelButtons) {
        platform::Entity* e = ref.get();
        if (!e) continue;
        const LevelButton* level = e->getComponent<LevelButton>();
        platform::Button* button = e->getComponent<platform::Button>();
        if (!level || !button) {
            platform::Log::error("LevelPanel: level button '{}' lacks a Button or a LevelButton; "
                                 "it starts nothing",
                                 e->path());
            continue;
        }
        const int id = level->levelID;
        // GetClickLevelID plays the click sound itself, and none when it opens the stamina
        // dialog instead.
        button->onClick().addListener(*this, [this, id] { GetClickLevelID(id); });
        // The lock marker takes the taps a locked button would ignore.
        if (platform::Entity* lock = e->child(1)) {
            platform::Button* tap = lock->getComponent<platform::Button>();
            if (!tap) {
                tap = &lock->addComponent<platform::Button>();
                tap->setTransition(platform::Button::Transition::None);
            }
            tap->onClick().addListener(*this, [this, target = platform::Ref<platform::Entity>(e)] {
                if (platform::Entity* b = target.get()) ShakeLocked(*b);
            });
        }
    }
    LockLevels();
    SetUnLockingStatus();
    pageIndex = 0;
    if (platform::TextLabel* text = pageText.get())
        text->setText("1/" + std::to_string(pages.size()));
    markEnds();
}

void LevelPanel::markEnds() {
    const int last = static_cast<int>(pages.size()) - 1;
    auto mark = [](const platform::Ref<platform::Button>& ref, bool atEnd) {
        platform::Button* b = ref.get();
        if (!b) return;
        // The disc and its arrow (first child) fade together; the button still works.
        platform::Entity* icon = b->entity().child(0);
        for (platform::Entity* part : {&b->entity(), icon}) {
            auto* image = part ? part->getComponent<platform::Image>() : nullptr;
            if (!image) continue;
            glm::vec4 c = image->color();
            c.w = atEnd ? kEndArrowAlpha : 1.0f;
            image->setColor(c);
        }
    };
    mark(PrevBtn, pageIndex <= 0);
    mark(NextBtn, pageIndex >= last);
}

void LevelPanel::ShakeLocked(platform::Entity& levelButton) {
    PanelSound::Play(kLockedSound);
    auto* rt = levelButton.getComponent<platform::RectTransform>();
    if (!rt) return;
    // A second tap mid-shake starts again from the rest position.
    platform::Tweens::kill(*rt, true);
    const glm::vec2 rest = rt->anchoredPosition();
    auto phase = std::make_shared<float>(0.0f);
    platform::Tweens::to(
        *rt, [phase] { return *phase; },
        [phase, rest, target = platform::Ref<platform::RectTransform>(rt)](float p) {
            *phase = p;
            // Three swings that die away, back at rest when p reaches 1.
            const float dx = kShakePixels * std::sin(p * 6.0f * glm::pi<float>()) * (1.0f - p);
            if (platform::RectTransform* t = target.get())
                t->setAnchoredPosition(rest + glm::vec2(dx, 0.0f));
        },
        1.0f, kShakeSeconds)
        .unscaled();
}

void LevelPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdLevelChoose();
}

void LevelPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

namespace {
// The lock marker is found by position, as child(1) of the level button, so reordering the
// button's children would make this toggle a different entity.
void setLocked(platform::Entity& e, bool locked) {
    if (platform::Button* b = e.getComponent<platform::Button>()) b->setInteractable(!locked);
    if (platform::Entity* marker = e.child(1)) marker->setActive(locked);
}
} // namespace

void LevelPanel::LockLevels() {
    for (const auto& ref : levelButtons)
        if (platform::Entity* e = ref.get()) setLocked(*e, true);
}

void LevelPanel::SetUnLockingStatus() {
    const int levels = BrawnManager::Instance().Levels();
    // Bounded by the wallet's count and by the number of buttons, whichever is smaller. With 5
    // levels open and 20 buttons, indexes 0 to 4 are unlocked, which are levels 1 to 5.
    for (int i = 0; i < levels && i < static_cast<int>(levelButtons.size()); ++i)
        if (platform::Entity* e = levelButtons[static_cast<std::size_t>(i)].get())
            setLocked(*e, false);
    // Once every level is open there is nothing left to unlock for a video.
    if (platform::Button* unlock = UnlockBtn.get())
        unlock->entity().setActive(levels < kLevelNumbers);
}

void LevelPanel::GetClickLevelID(int levelID) {
    BrawnManager& wallet = BrawnManager::Instance();
    // Checked before anything is spent or hidden, so without stamina the map stays up and the
    // wallet is unchanged.
    if (wallet.Brawns() <= 0) {
        UIManager::Instance().ShowPanel(PanelButtons::kBrawnPanel);
        return;
    }
    wallet.Brawns(wallet.Brawns() - 1);
    UIManager& ui = UIManager::Instance();
    ui.HidePanel<MainPanel>();
    ui.HidePanel<LevelPanel>();
    wallet.tempLevelId = levelID;
    // GoLevel reaches the holder through this scene's MenuScene, so it runs before the next scene
    // is requested.
    GoLevel(wallet.tempLevelId);
    world().loadScene("LoadScene");
    PanelSound::Play(PanelSound::kButton);
}

std::optional<std::pair<int, int>> LevelPanel::LevelOfNumber(int levelId) {
    if (levelId < 1 || levelId > kLevelNumbers) return std::nullopt;
    // Subtracting 1 before dividing keeps the third sub-level in its own level: 3 gives (1, 3), 4
    // gives (2, 1) and 20 gives (7, 2).
    return std::pair{(levelId - 1) / 3 + 1, (levelId - 1) % 3 + 1};
}

void LevelPanel::GoLevel(int levelId) {
    const auto level = LevelOfNumber(levelId);
    if (!level) return;
    GameLevel* holder = nullptr;
    if (SceneStarter* scene = menuScene.get()) holder = scene->gameLevel.get();
    // Shown outside the menu scene (tests, tools): the loaded scenes' level holder will do.
    if (!holder) holder = world().findComponent<GameLevel>();
    if (!holder) {
        platform::Log::error("LevelPanel: no level holder (GameLevel); level {} not entered",
                             levelId);
        return;
    }
    holder->EnterSubLevel(level->first, level->second);
}

void LevelPanel::UnLocked() { UIManager::Instance().ShowPanel<UnlockPanel>(); }

void LevelPanel::PagePrev() {
    if (pages.empty()) return;
    pageIndex -= 1;
    // With two pages, stepping back from index 0 gives -1 and lands on index 1.
    if (pageIndex < 0) pageIndex = static_cast<int>(pages.size()) - 1;
    ShowPage();
}

void LevelPanel::PageNext() {
    if (pages.empty()) return;
    pageIndex += 1;
    if (pageIndex >= static_cast<int>(pages.size())) pageIndex = 0;
    ShowPage();
}

void LevelPanel::ShowPage() {
    for (const auto& page : pages)
        if (platform::Entity* e = page.get()) e->setActive(false);
    if (platform::Entity* e = pages[static_cast<std::size_t>(pageIndex)].get()) e->setActive(true);
    if (platform::TextLabel* text = pageText.get())
        text->setText(std::to_string(pageIndex + 1) + "/" + std::to_string(pages.size()));
    markEnds();
    AdShow::AdCom();
}

TANK_REGISTER_COMPONENT(LevelPanel)
