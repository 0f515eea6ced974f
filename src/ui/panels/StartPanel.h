#pragma once

#include "ui/LoadingBarPanel.h"

#include <functional>

// The splash of the start scene: its bar loads the menu scene when full.
class StartPanel : public LoadingBarPanel {
    TANK_COMPONENT(StartPanel)
public:
    static constexpr int kPictureSlot = 1;

    template <class V>
    void describe(V& v) {
        LoadingBarPanel::describe(v);
    }
    void ShowPanel() override;
    void Init() override;
    // Run when the bar is full.
    void GoMain();

protected:
    void OnPicture(const platform::SpritePtr& picture) override;
    std::string_view NoPictureLine() const override { return "未获得开始页面图片"; }
};
