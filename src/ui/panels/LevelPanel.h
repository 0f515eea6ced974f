#pragma once

#include "battle/SceneStarter.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The level map of the menu: one button per level on pages, the levels beyond the wallet's
// unlocked count locked, a battle started on a chosen level for one stamina. UnlockBtn offers
// the next level for a rewarded video (UnlockPanel).
class LevelPanel : public BasePanel {
    TANK_COMPONENT(LevelPanel)
public:
    static constexpr int kLevelNumbers = 20;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("levelButtons", levelButtons);
        v("pages", pages);
        v("CloseBtn", CloseBtn);
        v("PrevBtn", PrevBtn);
        v("NextBtn", NextBtn);
        v("UnlockBtn", UnlockBtn);
        v("pageText", pageText);
    }

    void Init() override;
    platform::Button* BackButton() override { return CloseBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Every level button locked (not interactable, lock marker shown).
    void LockLevels();
    // The first `Levels` buttons unlocked.
    void SetUnLockingStatus();
    // Starts level `levelID` for one stamina; without stamina opens the stamina dialog.
    void GetClickLevelID(int levelID);
    // Makes the sub-level of level number `levelId` current; other numbers change nothing.
    void GoLevel(int levelId);
    void UnLocked();
    void PagePrev();
    void PageNext();
    // A tap on a locked level: the button shakes (real clock) and a dull knock plays.
    void ShakeLocked(platform::Entity& levelButton);

    static constexpr std::string_view kLockedSound = "Sounds/Locked";
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakePixels = 18.0f; // reference pixels, the first swing
    // Alpha of the arrow that leads past the first or last page (it wraps round).
    static constexpr float kEndArrowAlpha = 0.45f;

    // Level and sub-level of a level number 1..20 (three sub-levels per level).
    static std::optional<std::pair<int, int>> LevelOfNumber(int levelId);

    std::vector<platform::Ref<platform::Entity>> levelButtons; // in level order
    std::vector<platform::Ref<platform::Entity>> pages;
    platform::Ref<platform::Button> CloseBtn;
    platform::Ref<platform::Button> PrevBtn;
    platform::Ref<platform::Button> NextBtn;
    platform::Ref<platform::Button> UnlockBtn;
    platform::Ref<platform::TextLabel> pageText; // "1/2"; optional
    platform::Ref<SceneStarter> menuScene;       // the menu scene's MenuScene, found by Init
    int pageIndex = 0;

private:
    void ShowPage();
    // Fades the arrow that leads past the first or the last page.
    void markEnds();
};
