/*
 * Sells one battle item per call: it looks up the row, compares its price with the wallet, takes
 * the coins, and raises and saves the stored count. The menu, the HUD and the shop's own displays
 * are refreshed last, once both the wallet and the store hold the new values.
 */
#include "ui/panels/ShopPanel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/prefs/PrefsStore.h"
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
    wallet.DelCoins(item->price);
    const int count = SkinItem::StoredCount(item->id);
    platform::PrefsStore& store = platform::PrefsStore::instance();
    // A count at INT_MAX stays as it is, because adding one would overflow a signed int.
    store.setInt(SkinItem::CountKey(item->id), count < INT_MAX ? count + 1 : count);
    store.save();
    ShopRefresh::MenuCoins();
    ShopRefresh::HudItems();
    ShopRefresh::LiveHudState();
    ChangeCoins();
    RefItem();
}

TANK_REGISTER_COMPONENT(ShopPanel)
