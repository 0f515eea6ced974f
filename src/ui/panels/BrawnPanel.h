#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string_view>

// Free stamina: 10 for a rewarded video, above the maximum if need be. Opened wherever a
// battle cannot start for lack of stamina, also over the paused battle, so its buttons do not
// pop in (that runs on the game clock). Like the free coins, the grant outlives the dialog.
class BrawnPanel : public BasePanel {
    TANK_COMPONENT(BrawnPanel)
public:
    static constexpr std::string_view kVideoTag = "Brawns";
    static constexpr int kReward = 10;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("noBtn", noBtn);
        v("freeBtn", freeBtn);
    }
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Asks the host for the video.
    void GetBrawn();
    // The host's answer.
    static void OnVideoResult(bool watched);

    platform::Ref<platform::Button> noBtn;
    platform::Ref<platform::Button> freeBtn;
};
