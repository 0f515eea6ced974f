#pragma once

#include "ui/ConfirmPanel.h"

#include <functional>

// The logout confirmation. It stays up after yes: the host acts on the logout command.
class LogoutPanel : public ConfirmPanel {
    TANK_COMPONENT(LogoutPanel)
public:
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void LogoutGame();

protected:
    void OnYes() override { LogoutGame(); }
};
