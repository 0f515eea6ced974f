/*
 * Trades a rewarded video for the next level. UnLockLevel() only sends the request; the unlocking
 * happens in the static OnVideoResult(), which works on the wallet and on whatever panels the
 * manager still finds.
 */
#include "ui/panels/UnlockPanel.h"

#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"
#include "ui/panels/LevelPanel.h"

void UnlockPanel::Init() {
    PanelButtons::Bind(*this, closeBtn, "closeBtn",
                       [] { UIManager::Instance().HidePanel<UnlockPanel>(); });
    PanelButtons::Bind(*this, unLockBtn, "unLockBtn", [this] { UnLockLevel(); });
}

void UnlockPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void UnlockPanel::UnLockLevel() {
    // No owner: the grant must not die with the dialog.
    ClientIdeSystem::Control("ADShowVideo", kVideoReason, true, &UnlockPanel::OnVideoResult);
}

void UnlockPanel::OnVideoResult(bool success) {
    // A failed video returns before anything is changed or hidden, so a dialog that is still open
    // stays open for another try.
    if (!success) {
        AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
        return;
    }
    BrawnManager& wallet = BrawnManager::Instance();
    // The test is >= because Levels() can already stand at the last level or beyond it.
    if (wallet.Levels() >= LevelPanel::kLevelNumbers) {
        // Every level is open already; counting on would claim a win of the last level.
        platform::Log::info("UnlockPanel: every level is unlocked already; nothing to unlock");
    } else {
        wallet.NextLevel();
    }
    UIManager& ui = UIManager::Instance();
    // The map is refreshed after the wallet has changed. The cast gives null when no level map is
    // found, and then there is nothing to redraw.
    if (auto* map = dynamic_cast<LevelPanel*>(ui.FindPanel(LevelPanel::kTypeName)))
        map->SetUnLockingStatus();
    ui.HidePanel<UnlockPanel>();
    AdShow::AdAlert("恭喜成功解锁下一关卡!",
                    "Congratulations on successfully unlocking the next level!");
}

TANK_REGISTER_COMPONENT(UnlockPanel)
