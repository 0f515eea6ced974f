/*
 * Draws one upgrade row from the level kept in the preferences store and passes its buy click to
 * UpgradePanel. The row holds no level of its own, so refNum() must run again after a purchase.
 */
#include "ui/panels/UpgradeItem.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"
#include "ui/panels/UpgradePanel.h"

#include <fmt/format.h>

void UpgradeItem::start() {
    if (platform::Button* b = buyBtn.get()) {
        // The id is copied, so the listener looks up the panel by number when clicked and does not
        // read this row.
        const int row = id;
        b->onClick().addListener(*this, [row] {
            if (UpgradePanel* panel = UIManager::Instance().GetPanel<UpgradePanel>())
                panel->Buy(row);
            PanelSound::Play(PanelSound::kButton);
        });
    }
    // The panel's Init may already have refreshed this row; showing the price here as well
    // would cover a "MAX" it wrote.
    refNum();
}

std::string UpgradeItem::LevelKey(int attributeId) {
    return BrawnManager::Instance().SaveUpgradeNum + std::to_string(attributeId);
}

int UpgradeItem::StoredLevel(int attributeId) {
    return platform::PrefsStore::instance().getInt(LevelKey(attributeId), 0,
                                                   BrawnManager::Instance().UpgradeMax);
}

void UpgradeItem::refNum() {
    const int max = BrawnManager::Instance().UpgradeMax;
    const int level = StoredLevel(id);
    if (platform::TextLabel* t = numText.get()) t->setText(fmt::format("{}/{}", level, max));
    // A maximum of 0 would divide by zero, so the bar is left empty. Level 3 of 15 fills 0.2.
    if (platform::Image* bar = levelBar.get())
        bar->setFillAmount(max > 0 ? static_cast<float>(level) / static_cast<float>(max) : 0.0f);
    // With a maximum of 15, level 14 can still be bought and level 15 shows "MAX".
    const bool atMax = level > max - 1;
    if (platform::Button* b = buyBtn.get()) b->entity().setActive(!atMax);
    if (platform::TextLabel* t = priceText.get())
        t->setText(atMax ? std::string("MAX") : fmt::format("X{}", price));
}

TANK_REGISTER_COMPONENT(UpgradeItem)
