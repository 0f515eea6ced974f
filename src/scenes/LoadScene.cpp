#include "scenes/LoadScene.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "ui/UIManager.h"
#include "ui/panels/LoadPanel.h"

void LoadScene::HideScenePanels() {
    // The reward dialogs last: the battle runs on behind a shop, so a win can come while the
    // free-coins dialog is open over it, and it must not follow into the next battle. A
    // mini-game lost its scene's half with the scene, and its stopped clock must not follow.
    static constexpr std::string_view kPanels[] = {
        "WinPanel",  "LostPanel", "PausePanel",    "LevelPanel", "ShopPanel", "UpgradePanel",
        "MainPanel", "GamePanel", "GetCoinsPanel", "BrawnPanel", "FDPanel",   "FDYPanel"};
    UIManager& ui = UIManager::Instance();
    for (std::string_view panel : kPanels) ui.HidePanel(panel);
}

void LoadScene::start() {
    world().time().timeScale = 1.0f;
    HideScenePanels();
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<LoadPanel>();
    platform::World& w = world();
    if (LoadPanel* panel = ui.GetPanel<LoadPanel>())
        panel->GoMain([&w] {
            platform::Log::info("关卡:{}", BrawnManager::Instance().tempLevelId);
            w.loadScene("GameScene");
        });
}

TANK_REGISTER_COMPONENT(LoadScene)
