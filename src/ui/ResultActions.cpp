/*
 * Leaves a result screen for a replay that costs one brawn, or for the home scene at no cost.
 */
#include "ui/ResultActions.h"

#include "host/AdShow.h"
#include "platform/core/World.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"

void ResultActions::Restart(platform::World& world) {
    world.time().timeScale = 1.0f;
    BrawnManager& wallet = BrawnManager::Instance();
    // Checked before the spend: a count of 1 goes to 0 and the scene loads, while 0 deducts
    // nothing.
    if (wallet.Brawns() <= 0) {
        UIManager::Instance().ShowPanel(PanelButtons::kBrawnPanel);
        return;
    }
    wallet.Brawns(wallet.Brawns() - 1);
    world.loadScene("LoadScene");
    AdShow::AdInGame();
}

void ResultActions::GoHome(platform::World& world) {
    world.time().timeScale = 1.0f;
    world.loadScene("LoadHomeScene");
    AdShow::AdHome();
}
