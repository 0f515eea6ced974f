#include "scenes/LoadHomeScene.h"

#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "scenes/LoadScene.h"
#include "ui/UIManager.h"
#include "ui/panels/LoadPanel.h"

void LoadHomeScene::start() {
    world().time().timeScale = 1.0f;
    LoadScene::HideScenePanels();
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<LoadPanel>();
    platform::World& w = world();
    if (LoadPanel* panel = ui.GetPanel<LoadPanel>())
        panel->GoMain([&w] {
            OldUIManager::gameState = OldUIManager::GameState::GameMenu;
            w.loadScene("MainScene");
        });
}

TANK_REGISTER_COMPONENT(LoadHomeScene)
