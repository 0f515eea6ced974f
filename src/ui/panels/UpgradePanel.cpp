#include "ui/panels/UpgradePanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/ShopRefresh.h"
#include "ui/UIManager.h"
#include "ui/panels/GetCoinsPanel.h"

#include <cassert>

using platform::Log;

void UpgradePanel::Init() {
    for (std::size_t i = 0; i < upgradeItems.size(); ++i) {
        const UpgradeItem* row = upgradeItems[i].get();
        assert((!row || row->id == static_cast<int>(i)) && "upgrade row ids follow their order");
        if (row && row->id != static_cast<int>(i))
            Log::error("UpgradePanel '{}': row {} has id {}; its level key and attribute differ",
                       entity().path(), i, row->id);
    }
    ChangeCoins();
    PanelButtons::Bind(*this, CloseBtn, "CloseBtn",
                       [] { UIManager::Instance().HidePanel<UpgradePanel>(); });
    PanelButtons::Bind(*this, GetCoinsBtn, "GetCoinsBtn",
                       [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    RefItem();
}

void UpgradePanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void UpgradePanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void UpgradePanel::ChangeCoins() {
    if (platform::TextLabel* t = coins.get())
        t->setText(std::to_string(BrawnManager::Instance().Coins()));
}

void UpgradePanel::RefItem() {
    for (const auto& ref : upgradeItems)
        if (UpgradeItem* row = ref.get()) row->refNum();
}

void UpgradePanel::Buy(int id) {
    PanelSound::Play(PanelSound::kButton);
    UpgradeItem* item = id >= 0 && static_cast<std::size_t>(id) < upgradeItems.size()
                            ? upgradeItems[static_cast<std::size_t>(id)].get()
                            : nullptr;
    if (!item) {
        Log::error("UpgradePanel '{}': no row for attribute {}", entity().path(), id);
        return;
    }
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
    wallet.DelCoins(item->price);
    platform::PrefsStore& store = platform::PrefsStore::instance();
    store.setInt(UpgradeItem::LevelKey(item->id), level + 1);
    store.save();
    ShopRefresh::MenuCoins();
    // Coins spent in battle show on the HUD at once, not at the next pickup.
    ShopRefresh::LiveHudState();
    ChangeCoins();
    RefItem();
    UserData::Instance().player_attribute.RefreshAttributes();
}

TANK_REGISTER_COMPONENT(UpgradePanel)
