#include "ui/panels/GetCoinsPanel.h"

#include "host/AdShow.h"
#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/ShopRefresh.h"
#include "ui/UIManager.h"

void GetCoinsPanel::Init() {
    PanelButtons::Bind(*this, noBtn, "noBtn",
                       [] { UIManager::Instance().HidePanel<GetCoinsPanel>(); });
    PanelButtons::Bind(*this, freeBtn, "freeBtn", [this] { GetCoins(); });
}

void GetCoinsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void GetCoinsPanel::GetCoins() {
    // No owner and no capture: the answer must pay even when this dialog is gone by then.
    ClientIdeSystem::Control(ClientIde::Video, kVideoTag, true, &GetCoinsPanel::OnVideoResult);
}

void GetCoinsPanel::OnVideoResult(bool watched) {
    if (!watched) {
        AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
        return;
    }
    BrawnManager::Instance().AddCoins(kReward);
    ShopRefresh::MenuCoins();
    ShopRefresh::ShopCoins();
    ShopRefresh::HudState();
    UIManager::Instance().HidePanel<GetCoinsPanel>();
    AdShow::AdAlert("恭喜成功领取2000金币!", "Congratulations on successfully get 2000 coins!");
}

TANK_REGISTER_COMPONENT(GetCoinsPanel)
