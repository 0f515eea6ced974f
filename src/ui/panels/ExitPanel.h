#pragma once

#include "ui/ConfirmPanel.h"

#include <functional>

// The exit confirmation. Showing it first asks the host whether its channel allows an exit
// dialog: if so the dialog fades in, otherwise the game quits at once. The host closes the
// application.
class ExitPanel : public ConfirmPanel {
    TANK_COMPONENT(ExitPanel)
public:
    void ShowPanel() override;
    // Fades out; no host command.
    void HidePanel(std::function<void()> cellBack) override;

    void ExitGame();

protected:
    void OnYes() override { ExitGame(); }
};
