#include "scenes/MenuScene.h"

#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"

void MenuScene::start() {
    gameLevel = world().findComponent<GameLevel>();
    world().time().timeScale = 1.0f;
    UIManager::Instance().ShowPanel(PanelButtons::kMainPanel);
    invoke("ShowAd", kShowAdDelay, [this] { ShowAd(); });
}

void MenuScene::ShowAd() { ClientIdeSystem::Control("onReqOperate", kOperateType); }

TANK_REGISTER_COMPONENT(MenuScene)
