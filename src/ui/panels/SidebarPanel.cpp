/*
 * Wires the hint's two buttons, which both play the click and then hide the panel through the UI
 * manager; the ok button first asks the host for its side bar. The handlers capture nothing, so
 * they hold no pointer to the panel.
 */
#include "ui/panels/SidebarPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"

void SidebarPanel::Init() {
    // Sound first, then the hide: the panel may be gone after it.
    PanelButtons::BindSilent(*this, okBtm, "okBtm", [] {
        AdShow::AdSideBar();
        PanelSound::Play(PanelSound::kButton);
        UIManager::Instance().HidePanel<SidebarPanel>();
    });
    PanelButtons::BindSilent(*this, closeBtn, "closeBtn", [] {
        PanelSound::Play(PanelSound::kButton);
        UIManager::Instance().HidePanel<SidebarPanel>();
    });
}

void SidebarPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

TANK_REGISTER_COMPONENT(SidebarPanel)
