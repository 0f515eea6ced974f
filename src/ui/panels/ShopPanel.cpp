#include "ui/panels/ShopPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/ShopRefresh.h"
#include "ui/UIManager.h"
#include "ui/panels/GetCoinsPanel.h"

#include <cassert>
#include <climits>

using platform::Log;

void ShopPanel::Init() {
    for (std::size_t i = 0; i < skinItems.size(); ++i) {
        const SkinItem* row = skinItems[i].get();
        assert((!row || row->id == static_cast<int>(i)) && "shop row ids follow their order");
        if (row && row->id != static_cast<int>(i))
            Log::error("ShopPanel '{}': row {} has id {}", entity().path(), i, row->id);
    }
    ChangeCoins();
    PanelButtons::Bind(*this, CloseBtn, "CloseBtn",
                       [] { UIManager::Instance().HidePanel<ShopPanel>(); });
    PanelButtons::Bind(*this, GetCoinsBtn, "GetCoinsBtn",
                       [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    RefItem();
}

void ShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void ShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void ShopPanel::ChangeCoins() {
    if (platform::TextLabel* t = coins.get())
        t->setText(std::to_string(BrawnManager::Instance().Coins()));
}

void ShopPanel::RefItem() {
    for (const auto& ref : skinItems)
        if (SkinItem* row = ref.get()) row->refNum();
}

void ShopPanel::Buy(int id) {
    PanelSound::Play(PanelSound::kButton);
    SkinItem* item = id >= 0 && static_cast<std::size_t>(id) < skinItems.size()
                         ? skinItems[static_cast<std::size_t>(id)].get()
                         : nullptr;
    if (!item) {
        Log::error("ShopPanel '{}': no row for item {}", entity().path(), id);
        return;
    }
    BrawnManager& wallet = BrawnManager::Instance();
    if (wallet.Coins() < item->price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    wallet.DelCoins(item->price);
    const int count = SkinItem::StoredCount(item->id);
    platform::PrefsStore& store = platform::PrefsStore::instance();
    store.setInt(SkinItem::CountKey(item->id), count < INT_MAX ? count + 1 : count);
    store.save();
    ShopRefresh::MenuCoins();
    ShopRefresh::HudItems();
    ShopRefresh::LiveHudState();
    ChangeCoins();
    RefItem();
}

TANK_REGISTER_COMPONENT(ShopPanel)
