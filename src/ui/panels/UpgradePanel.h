#pragma once

#include "ui/CoinShopPanel.h"
#include "ui/panels/UpgradeItem.h"

#include <vector>

// The upgrade shop: one level of an attribute per purchase, up to the maximum, at a fixed
// price per attribute. Its rows are also the catalogue of tank attributes: entry i is the row
// of attribute id i. Reachable from the menu and the HUD; it never pauses a battle.
class UpgradePanel : public CoinShopPanel<UpgradeItem> {
    TANK_COMPONENT(UpgradePanel)
public:
    template <class V>
    void describe(V& v) {
        CoinShopPanel::describe(v);
        v("upgradeItems", upgradeItems);
    }

    // One level of attribute `id`; with too few coins the free-coins dialog opens instead.
    void Buy(int id);

    std::vector<platform::Ref<UpgradeItem>> upgradeItems;

protected:
    std::vector<platform::Ref<UpgradeItem>>& rows() override { return upgradeItems; }
};
