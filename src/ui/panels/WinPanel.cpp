#include "ui/panels/WinPanel.h"

#include "battle/OldUIManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "progress/BrawnManager.h"

void WinPanel::Init() { gameScene = world().findComponent<GameScene>(); }

void WinPanel::ShowPanel() {
    BasePanel::ShowPanel();
    OldUIManager::gameState = OldUIManager::GameState::GameWin;
    BrawnManager& wallet = BrawnManager::Instance();
    // Replaying a level already passed unlocks nothing.
    if (wallet.tempLevelId >= wallet.Levels()) wallet.NextLevel();
    AdShow::AdWin();
    ClientIdeSystem::Control("onReqOperate", kOperateType);
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

TANK_REGISTER_COMPONENT(WinPanel)
