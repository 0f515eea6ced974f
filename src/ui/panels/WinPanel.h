#pragma once

#include "battle/GameScene.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>
#include <optional>
#include <utility>

// Shown by the wave director one second after a battle is won: marks the battle won, unlocks
// the next level when the one just won was the last unlocked, and tells the host. Next and
// restart cost one stamina (without it the stamina dialog opens instead); home is free.
class WinPanel : public BasePanel {
    TANK_COMPONENT(WinPanel)
public:
    static constexpr int kOperateType = 3;
    static constexpr int kLevelNumbers = 20;
    static constexpr float kSoundSeconds = 10.0f;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("nextBtn", nextBtn);
        v("restartBtn", restartBtn);
        v("homeBtn", homeBtn);
    }
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void Next();
    void Restart();
    void GoHome();
    // Makes level number 1..20 the sub-level of the next battle; other numbers change nothing.
    void GoLevel(int levelId);
    // Level and sub-level of a level number 1..20.
    static std::optional<std::pair<int, int>> LevelOfNumber(int levelId);

    platform::Ref<platform::Button> nextBtn;
    platform::Ref<platform::Button> restartBtn;
    platform::Ref<platform::Button> homeBtn;
    platform::Ref<GameScene> gameScene; // the battle scene's starter, found by Init
};
