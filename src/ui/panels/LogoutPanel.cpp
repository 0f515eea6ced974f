#include "ui/panels/LogoutPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"

void LogoutPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void LogoutPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void LogoutPanel::LogoutGame() { AdShow::AdLogout(); }

TANK_REGISTER_COMPONENT(LogoutPanel)
