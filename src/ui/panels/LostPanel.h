#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string_view>

// Shown by the player manager when the tank is lost: marks the battle lost and tells the host.
// Restart costs one stamina, home is free, and once per battle a rewarded video brings the
// tank back where it fell, with full life and its skill volley; the waves go on where they
// were.
class LostPanel : public BasePanel {
    TANK_COMPONENT(LostPanel)
public:
    static constexpr int kOperateType = 4;
    static constexpr float kSoundSeconds = 10.0f;
    static constexpr std::string_view kReviveTag = "Revive";
    static constexpr int kRevivesPerBattle = 1;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("restartBtn", restartBtn);
        v("homeBtn", homeBtn);
        v("reviveBtn", reviveBtn);
    }
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void Restart();
    void GoHome();
    // Asks the host for the revive video; does nothing once this battle's revive is used.
    void Revive();
    // The host's answer to the revive video.
    void OnReviveResult(bool watched);
    // True while this battle may still be revived.
    static bool CanRevive();

    platform::Ref<platform::Button> restartBtn;
    platform::Ref<platform::Button> homeBtn;
    platform::Ref<platform::Button> reviveBtn; // optional
};
