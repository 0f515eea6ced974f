#include "ui/panels/LostPanel.h"

#include "battle/OldUIManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"

void LostPanel::ShowPanel() {
    BasePanel::ShowPanel();
    OldUIManager::gameState = OldUIManager::GameState::GameOver;
    AdShow::AdLost();
    ClientIdeSystem::Control("onReqOperate", kOperateType);
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

TANK_REGISTER_COMPONENT(LostPanel)
