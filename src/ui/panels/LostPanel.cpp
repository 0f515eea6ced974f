#include "ui/panels/LostPanel.h"

#include "battle/OldUIManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/PlayerManager.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/ResultActions.h"
#include "ui/UIManager.h"

void LostPanel::Init() {
    PanelButtons::Bind(*this, restartBtn, "restartBtn", [this] { Restart(); });
    PanelButtons::Bind(*this, homeBtn, "homeBtn", [this] { GoHome(); });
    if (platform::Button* b = reviveBtn.get()) {
        b->onClick().addListener(*this, [this] {
            Revive();
            PanelSound::Play(PanelSound::kButton);
        });
        b->entity().setActive(CanRevive());
    }
}

void LostPanel::ShowPanel() {
    BasePanel::ShowPanel();
    PanelSound::Play("Sounds/Lost", kSoundSeconds);
    OldUIManager::gameState = OldUIManager::GameState::GameOver;
    AdShow::AdLost();
    ClientIdeSystem::Control("onReqOperate", kOperateType);
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

void LostPanel::Restart() { ResultActions::Restart(world()); }

void LostPanel::GoHome() { ResultActions::GoHome(world()); }

// With a limit of 1, a count of 0 allows the revive and a count of 1 refuses it. The button, the
// request and the answer all use this one test.
bool LostPanel::CanRevive() { return OldUIManager::ResurrectionNum < kRevivesPerBattle; }

void LostPanel::Revive() {
    if (!CanRevive()) return;
    ClientIdeSystem::Control(
        "ADShowVideo", kReviveTag, true, [this](bool watched) { OnReviveResult(watched); }, this);
}

void LostPanel::OnReviveResult(bool watched) {
    if (!watched) {
        AdShow::AdAlert("复活失败!", "Revive failed!");
        return;
    }
    // A success that arrives after the player moved on (restart, home: the tank died with the
    // battle scene) or after this battle's revive was granted grants nothing.
    if (!CanRevive() || hiding() || !PlayerManager::playerTransform ||
        OldUIManager::gameState != OldUIManager::GameState::GameOver ||
        world().sceneLoadPending()) {
        platform::Log::info("LostPanel: revive answer after the battle moved on; ignored");
        return;
    }
    UIManager::Instance().HidePanel<LostPanel>();
    OldUIManager::Revive();
    PlayerManager::playerState = PlayerState::Resurrection;
}

TANK_REGISTER_COMPONENT(LostPanel)
