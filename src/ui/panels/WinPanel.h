#pragma once

#include "battle/SceneStarter.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

// Shown by the wave director one second after a battle is won: marks the battle won, unlocks
// the next level when the one just won was the last unlocked, and tells the host. Next and
// restart cost one stamina (without it the stamina dialog opens instead); home is free. It
// shows what the battle earned (coins, units destroyed) and one to three stars for the
// tank's life left.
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
        v("stars", stars);
        v("earnedText", earnedText);
    }
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void Next();
    void Restart();
    void GoHome();
    // Makes level number 1..20 the sub-level of the next battle; other numbers change nothing.
    void GoLevel(int levelId);
    // Shows the battle's stars (from the tank's life left) and what it earned.
    void ShowTally();
    // Level and sub-level of a level number 1..20.
    static std::optional<std::pair<int, int>> LevelOfNumber(int levelId);

    platform::Ref<platform::Button> nextBtn;
    platform::Ref<platform::Button> restartBtn;
    platform::Ref<platform::Button> homeBtn;
    std::vector<platform::Ref<platform::TextLabel>> stars; // lit from the first, gold
    platform::Ref<platform::TextLabel> earnedText;         // coins and kills; optional
    platform::Ref<SceneStarter> gameScene; // the battle scene's GameScene, found by Init

    static constexpr glm::vec4 kStarLit{1.0f, 0.84f, 0.2f, 1.0f};
    static constexpr glm::vec4 kStarDim{0.36f, 0.34f, 0.42f, 0.85f};
};
