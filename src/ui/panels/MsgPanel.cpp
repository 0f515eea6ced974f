/*
 * Binds the OK button to hiding the message, and calls AdInGame once the base show has run.
 */
#include "ui/panels/MsgPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"

void MsgPanel::Init() {
    PanelButtons::Bind(*this, okBtm, "okBtm", [] { UIManager::Instance().HidePanel<MsgPanel>(); });
}

void MsgPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

TANK_REGISTER_COMPONENT(MsgPanel)
