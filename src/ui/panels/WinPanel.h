#pragma once

#include "battle/GameScene.h"
#include "platform/core/Ref.h"
#include "ui/BasePanel.h"

#include <functional>

// Shown by the wave director one second after a battle is won: marks the battle won, unlocks
// the next level when the one just won was the last unlocked, and tells the host. Its next,
// restart and home buttons come with the result panels.
class WinPanel : public BasePanel {
    TANK_COMPONENT(WinPanel)
public:
    static constexpr int kOperateType = 3;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
    }
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    platform::Ref<GameScene> gameScene; // the battle scene's starter, found by Init
};
