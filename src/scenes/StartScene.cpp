#include "scenes/StartScene.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"
#include "ui/panels/StartPanel.h"

void StartScene::start() {
    world().time().timeScale = 1.0f;
    PanelSound::PlayMusic("Sounds/BGM");
    UIManager::Instance().ShowPanel<StartPanel>();
}

TANK_REGISTER_COMPONENT(StartScene)
