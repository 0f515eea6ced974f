/*
 * Fills one shop row and passes its buy press on to ShopPanel::Buy. CountKey joins the wallet's
 * key prefix and the item number, and the shop writes purchases under that same key, so refNum
 * shows a new count once it runs again.
 */
#include "ui/panels/SkinItem.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"
#include "ui/panels/ShopPanel.h"

#include <fmt/format.h>

#include <climits>

void SkinItem::start() {
    if (platform::TextLabel* t = priceText.get()) t->setText(fmt::format("X{}", price));
    if (platform::Button* b = buyBtn.get()) {
        // The number is copied when the row starts, so a later change of id does not reach the
        // button.
        const int item = id;
        b->onClick().addListener(*this, [item] {
            if (ShopPanel* panel = UIManager::Instance().GetPanel<ShopPanel>()) panel->Buy(item);
            PanelSound::Play(PanelSound::kButton);
        });
    }
}

std::string SkinItem::CountKey(int item) {
    return BrawnManager::Instance().SaveItemNum + std::to_string(item);
}

int SkinItem::StoredCount(int item) {
    return platform::PrefsStore::instance().getInt(CountKey(item), 0, INT_MAX);
}

void SkinItem::refNum() {
    if (platform::TextLabel* t = numText.get()) t->setText(fmt::format("X{}", StoredCount(id)));
}

TANK_REGISTER_COMPONENT(SkinItem)
