#include "ui/panels/ExitPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/UIManager.h"

// The base ShowPanel is not called, so nothing fades in until the first callback runs.
void ExitPanel::ShowPanel() {
    AdShow::AdQuitFrom(
        [this] {
            AdShow::AdCom();
            PanelFadeIn();
        },
        [this] { ExitGame(); }, this);
}

void ExitPanel::HidePanel(std::function<void()> cellBack) {
    PanelFadeOut();
    hideCellBack = std::move(cellBack);
}

void ExitPanel::ExitGame() {
    // This also works when the dialog never faded in, because the manager registers a panel before
    // showing it.
    UIManager::Instance().HidePanel<ExitPanel>();
    AdShow::AdQuit();
}

TANK_REGISTER_COMPONENT(ExitPanel)
