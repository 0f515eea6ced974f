#include "scenes/GameScene.h"

#include "audio/BKMusic.h"
#include "battle/BattleTally.h"
#include "battle/OldUIManager.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "progress/BrawnManager.h"
#include "ui/UIManager.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LostPanel.h"
#include "ui/panels/WinPanel.h"

namespace {

void decay(float& charge, float frameTime) {
    if (charge > 0.0f)
        charge -= GameScene::kPropDecayPerSecond * frameTime;
    else
        charge = 0.0f;
}

} // namespace

void GameScene::awake() {
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<GamePanel>();
    // The battle ends on one of these: read now, they show without a stall.
    ui.PreloadPanel(WinPanel::kTypeName);
    ui.PreloadPanel(LostPanel::kTypeName);
    // Hit flashes, explosion parts and gun patterns each run a routine; a heavy battle keeps
    // more than a hundred going, and the peak should not wait for the heap.
    world().reserveRoutines(kRoutineReserve);
    // The first pickup, hit or kill would otherwise read its clip from disk mid-battle.
    for (const char* clip : {"Sounds/Shoot", "Sounds/GuideShoot", "Sounds/Hit",
                             "Sounds/enemyExplosion", "Sounds/Tap", "Sounds/FDBtn"})
        BKMusic::Prepare(clip);
}

void GameScene::start() {
    gameLevel = world().findComponent<GameLevel>();
    OldUIManager::gameState = OldUIManager::GameState::run;
    OldUIManager::ResurrectionNum = 0; // revives used in this battle
    BattleTally::Begin(BrawnManager::Instance().Coins());
    invoke("ShowAd", 1.0f, [this] { ShowAd(); });
}

void GameScene::update() {
    if (OldUIManager::gameState == OldUIManager::GameState::run) ChangePropState();
}

void GameScene::ShowAd() { ClientIdeSystem::Control("onReqOperate", kOperateType); }

void GameScene::ChangePropState() {
    const float frameTime = world().time().deltaTime();
    decay(OldUIManager::firePowerProp, frameTime);
    decay(OldUIManager::magnetProp, frameTime);
    decay(OldUIManager::shieldProp, frameTime);
    decay(OldUIManager::speedProp, frameTime);
}

TANK_REGISTER_COMPONENT(GameScene)
