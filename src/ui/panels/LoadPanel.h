#pragma once

#include "ui/LoadingBarPanel.h"

#include <functional>

// The loading screen of the two loading scenes: the scene's starter hands it an action (load
// the battle or the menu), run when the bar is full.
class LoadPanel : public LoadingBarPanel {
    TANK_COMPONENT(LoadPanel)
public:
    static constexpr int kPictureSlot = 2;

    template <class V>
    void describe(V& v) {
        LoadingBarPanel::describe(v);
    }
    void ShowPanel() override;
    void Init() override {}
    // Starts the bar; `action` (may be empty) runs when it is full, then the panel hides.
    void GoMain(std::function<void()> action);

protected:
    std::string_view NoPictureLine() const override { return "未获得加载页面图片"; }
};
