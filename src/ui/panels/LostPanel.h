#pragma once

#include "ui/BasePanel.h"

#include <functional>

// Shown by the player manager when the tank is lost: marks the battle lost and tells the host.
// Its restart and home buttons come with the result panels.
class LostPanel : public BasePanel {
    TANK_COMPONENT(LostPanel)
public:
    static constexpr int kOperateType = 4;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
    }
    void Init() override {}
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
};
