#include "ui/panels/UpgradePanel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"
#include "ui/PanelSound.h"
#include "ui/ShopRefresh.h"
#include "ui/UIManager.h"
#include "ui/panels/GetCoinsPanel.h"

void UpgradePanel::Buy(int id) {
    PanelSound::Play(PanelSound::kButton);
    UpgradeItem* item = row(id);
    if (!item) return;
    BrawnManager& wallet = BrawnManager::Instance();
    // The row hides its button at the maximum; a level past it would take coins for nothing.
    const int level = UpgradeItem::StoredLevel(item->id);
    if (level >= wallet.UpgradeMax) {
        RefItem();
        return;
    }
    if (wallet.Coins() < item->price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    if (!wallet.Purchase(item->price, UpgradeItem::LevelKey(item->id), level + 1)) {
        platform::Log::error("UpgradePanel: upgrade {} could not be stored; no coins are taken",
                             item->id);
        return;
    }
    ShopRefresh::MenuCoins();
    // Coins spent in battle show on the HUD at once, not at the next pickup.
    ShopRefresh::LiveHudState();
    ChangeCoins();
    RefItem();
    UserData::Instance().player_attribute.RefreshAttributes();
}

TANK_REGISTER_COMPONENT(UpgradePanel)

namespace {

// The upgrade rows are the attribute catalogue; the panel is created hidden if need be.
void RefreshFromUpgradePanel(PlayerAttribute& attribute) {
    const UpgradePanel* panel = UIManager::Instance().GetPanel<UpgradePanel>();
    if (!panel) {
        platform::Log::error("PlayerAttribute: no upgrade panel (UI/UpgradePanel) to read the "
                             "attribute rows from; attributes left unchanged");
        return;
    }
    attribute.RefreshAttributes(*panel);
}

const bool kPanelRefreshSet = (PlayerAttribute::SetPanelRefresh(&RefreshFromUpgradePanel), true);

} // namespace
