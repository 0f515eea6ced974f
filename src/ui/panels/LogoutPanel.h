#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>

// The logout confirmation. It stays up after yes: the host acts on the logout command.
class LogoutPanel : public BasePanel {
    TANK_COMPONENT(LogoutPanel)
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
    void HidePanel(std::function<void()> cellBack) override;

    void LogoutGame();

    platform::Ref<platform::Button> noBtn;
    platform::Ref<platform::Button> yesBtn;
};
