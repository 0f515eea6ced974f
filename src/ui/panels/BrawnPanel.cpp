#include "ui/panels/BrawnPanel.h"

#include "host/AdShow.h"
#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/ShopRefresh.h"
#include "ui/UIManager.h"

void BrawnPanel::Init() {
    PanelButtons::Bind(*this, noBtn, "noBtn",
                       [] { UIManager::Instance().HidePanel<BrawnPanel>(); });
    PanelButtons::Bind(*this, freeBtn, "freeBtn", [this] { GetBrawn(); });
}

void BrawnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void BrawnPanel::GetBrawn() {
    // No owner and no capture: the answer must pay even when this dialog is gone by then.
    ClientIdeSystem::Control(ClientIde::Video, kVideoTag, true, &BrawnPanel::OnVideoResult);
}

void BrawnPanel::OnVideoResult(bool watched) {
    if (!watched) {
        AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
        return;
    }
    BrawnManager::Instance().AddBrawns(kReward);
    ShopRefresh::MenuBrawn();
    UIManager::Instance().HidePanel<BrawnPanel>();
    AdShow::AdAlert("恭喜成功领取10体力!", "Congratulations on successfully get 10 brawns!");
}

TANK_REGISTER_COMPONENT(BrawnPanel)
