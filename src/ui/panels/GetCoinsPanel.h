#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string_view>

// Free coins: 2000 for a rewarded video. The grant does not depend on the dialog: a result
// that arrives after the dialog closed (or after a scene change) still pays and refreshes the
// coin labels that are live then; only the dialog's own hide is skipped.
class GetCoinsPanel : public BasePanel {
    TANK_COMPONENT(GetCoinsPanel)
public:
    static constexpr std::string_view kVideoTag = "Coins";
    static constexpr int kReward = 2000;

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
    void GetCoins();
    // The host's answer.
    static void OnVideoResult(bool watched);

    platform::Ref<platform::Button> noBtn;
    platform::Ref<platform::Button> freeBtn;
};
