#include "ui/panels/PausePanel.h"

#include "battle/OldUIManager.h"
#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "progress/BrawnManager.h"
#include "ui/ClockStop.h"
#include "ui/PanelButtons.h"
#include "ui/ResultActions.h"
#include "ui/UIManager.h"

void PausePanel::Init() {
    PanelButtons::Bind(*this, restartBtn, "restartBtn", [this] { Restart(); });
    PanelButtons::Bind(*this, homeBtn, "homeBtn", [this] { GoHome(); });
    PanelButtons::Bind(*this, resumeBtn, "resumeBtn", [this] { Resume(); });
}

void PausePanel::ShowPanel() {
    BasePanel::ShowPanel();
    ClockStop::Apply(world());
    AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    ClockStop::Apply(world());
    AdShow::AdInGame();
}

void PausePanel::Restart() {
    BrawnManager& wallet = BrawnManager::Instance();
    if (wallet.Brawns() < 1) {
        // The clock stays at 0 behind the stamina dialog, so the battle cannot be lost while
        // the player reads it.
        UIManager::Instance().ShowPanel(PanelButtons::kBrawnPanel);
        return;
    }
    // Restart does not call HidePanel, so the 0 set by ShowPanel has to be undone here, before the
    // scene load is requested.
    world().time().timeScale = 1.0f;
    wallet.Brawns(wallet.Brawns() - 1);
    world().loadScene("LoadScene");
    AdShow::AdInGame();
}

void PausePanel::GoHome() { ResultActions::GoHome(world()); }

void PausePanel::Resume() { UIManager::Instance().HidePanel<PausePanel>(); }

bool PausePanel::PauseRunningBattle() {
    UIManager& ui = UIManager::Instance();
    // A dialog that is fading out does not count as up: HidePanel has already restarted the clock,
    // so the battle may be paused again.
    if (const BasePanel* shown = ui.FindPanel(kTypeName);
        shown && shown->entity().activeSelf() && !shown->hiding())
        return false;
    // Only a battle whose HUD is up can be paused: a result panel or a loading screen is not.
    const BasePanel* hud = ui.FindPanel("GamePanel");
    if (OldUIManager::gameState != OldUIManager::GameState::run || !hud ||
        !hud->entity().activeSelf() || hud->hiding())
        return false;
    ui.ShowPanel<PausePanel>();
    return true;
}

void PausePanel::TogglePause() {
    if (PauseRunningBattle()) return;
    UIManager& ui = UIManager::Instance();
    // PauseRunningBattle also returns false when no battle runs, so a missing, inactive or already
    // fading dialog has to be ruled out before resuming.
    if (auto* shown = dynamic_cast<PausePanel*>(ui.FindPanel(kTypeName));
        shown && shown->entity().activeSelf() && !shown->hiding())
        shown->Resume();
}

TANK_REGISTER_COMPONENT(PausePanel)
