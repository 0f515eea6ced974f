#include "ui/panels/ShopPanel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "ui/PanelSound.h"
#include "ui/ShopRefresh.h"
#include "ui/UIManager.h"
#include "ui/panels/GetCoinsPanel.h"

#include <climits>

void ShopPanel::Buy(int id) {
    PanelSound::Play(PanelSound::kButton);
    SkinItem* item = row(id);
    if (!item) return;
    BrawnManager& wallet = BrawnManager::Instance();
    if (wallet.Coins() < item->price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    const int count = SkinItem::StoredCount(item->id);
    if (!wallet.Purchase(item->price, SkinItem::CountKey(item->id),
                         count < INT_MAX ? count + 1 : count)) {
        platform::Log::error("ShopPanel: item {} could not be stored; no coins are taken",
                             item->id);
        return;
    }
    ShopRefresh::MenuCoins();
    ShopRefresh::HudItems();
    ShopRefresh::LiveHudState();
    ChangeCoins();
    RefItem();
}

TANK_REGISTER_COMPONENT(ShopPanel)
