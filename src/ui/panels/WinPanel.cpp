#include "ui/panels/WinPanel.h"

#include "battle/BattleTally.h"
#include "battle/GameLevel.h"
#include "battle/OldUIManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "language/LanguageManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/ResultActions.h"
#include "ui/UIManager.h"

#include <fmt/format.h>

void WinPanel::Init() {
    gameScene = SceneStarter::Find(world(), "GameScene");
    PanelButtons::Bind(*this, nextBtn, "nextBtn", [this] { Next(); });
    PanelButtons::Bind(*this, restartBtn, "restartBtn", [this] { Restart(); });
    PanelButtons::Bind(*this, homeBtn, "homeBtn", [this] { GoHome(); });
}

void WinPanel::ShowPanel() {
    BasePanel::ShowPanel();
    ShowTally();
    PanelSound::Play("Sounds/Win", kSoundSeconds);
    OldUIManager::gameState = OldUIManager::GameState::GameWin;
    BrawnManager& wallet = BrawnManager::Instance();
    // Replaying a level already passed unlocks nothing.
    if (wallet.tempLevelId >= wallet.Levels()) wallet.NextLevel();
    AdShow::AdWin();
    ClientIdeSystem::Control("onReqOperate", kOperateType);
}

void WinPanel::ShowTally() {
    const int lit = BattleTally::Stars(PlayerManager::playerHP, PlayerManager::playerMaxHP);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (platform::TextLabel* star = stars[i].get())
            star->setColor(static_cast<int>(i) < lit ? kStarLit : kStarDim);
    platform::TextLabel* text = earnedText.get();
    if (!text) return;
    const int coins = BattleTally::CoinsEarned(BrawnManager::Instance().Coins());
    const bool chinese = LanguageManager::mLanguage == Language::Chinese;
    text->setText(chinese ? fmt::format("金币 +{}    击毁 {}", coins, BattleTally::kills)
                          : fmt::format("Coins +{}    Kills {}", coins, BattleTally::kills));
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

void WinPanel::Restart() { ResultActions::Restart(world()); }

void WinPanel::GoHome() { ResultActions::GoHome(world()); }

void WinPanel::Next() {
    // Set before the stamina check, so time runs at normal speed even when the stamina dialog
    // opens and no scene is loaded.
    world().time().timeScale = 1.0f;
    BrawnManager& wallet = BrawnManager::Instance();
    if (wallet.Brawns() <= 0) {
        UIManager::Instance().ShowPanel(PanelButtons::kBrawnPanel);
        return;
    }
    wallet.Brawns(wallet.Brawns() - 1);
    wallet.tempLevelId += 1;
    // Once all twenty levels are won, next always starts over at level 1.
    if (wallet.Levels() > kLevelNumbers) wallet.tempLevelId = 1;
    // The level must be entered before the scene load, because the holder is looked up in the
    // scenes loaded now.
    GoLevel(wallet.tempLevelId);
    world().loadScene("LoadScene");
    AdShow::AdInGame();
}

std::optional<std::pair<int, int>> WinPanel::LevelOfNumber(int levelId) {
    if (levelId < 1 || levelId > kLevelNumbers) return std::nullopt;
    // Three sub-levels make a level, both counted from 1. Number 7 gives level 3, sub-level 1;
    // number 20 gives level 7, sub-level 2.
    return std::pair{(levelId - 1) / 3 + 1, (levelId - 1) % 3 + 1};
}

void WinPanel::GoLevel(int levelId) {
    const auto level = LevelOfNumber(levelId);
    if (!level) return;
    GameLevel* holder = nullptr;
    if (SceneStarter* scene = gameScene.get()) holder = scene->gameLevel.get();
    if (!holder) {
        // Shown outside a battle (tests, tools): the level holder of the loaded scenes will do.
        holder = world().findComponent<GameLevel>();
        if (!holder) {
            platform::Log::error("WinPanel: no level holder (GameLevel); level {} not entered",
                                 levelId);
            return;
        }
    }
    holder->EnterSubLevel(level->first, level->second);
}

TANK_REGISTER_COMPONENT(WinPanel)
