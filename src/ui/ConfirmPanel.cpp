#include "ui/ConfirmPanel.h"

#include "ui/PanelButtons.h"
#include "ui/UIManager.h"

void ConfirmPanel::Init() {
    PanelButtons::Bind(*this, noBtn, "noBtn",
                       [this] { UIManager::Instance().HidePanel(typeName()); });
    PanelButtons::Bind(*this, yesBtn, "yesBtn", [this] { OnYes(); });
}
