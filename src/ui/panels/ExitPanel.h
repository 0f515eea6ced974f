#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>

// The exit confirmation. Showing it first asks the host whether its channel allows an exit
// dialog: if so the dialog fades in, otherwise the game quits at once. The host closes the
// application.
class ExitPanel : public BasePanel {
    TANK_COMPONENT(ExitPanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("noBtn", noBtn);
        v("yesBtn", yesBtn);
    }

    void Init() override;
    platform::Button* BackButton() override { return noBtn.get(); }
    void ShowPanel() override;
    // Fades out; no host command.
    void HidePanel(std::function<void()> cellBack) override;

    void ExitGame();

    platform::Ref<platform::Button> noBtn;
    platform::Ref<platform::Button> yesBtn;
};
