#pragma once

#include "ui/CoinShopPanel.h"
#include "ui/panels/SkinItem.h"

#include <vector>

// The item shop: the four battle items the HUD spends, one per purchase, without a limit.
// Entry i of skinItems is the row of item number i. Reachable from the menu and the HUD; it
// never pauses a battle, and a purchase shows on the HUD's counts at once.
class ShopPanel : public CoinShopPanel<SkinItem> {
    TANK_COMPONENT(ShopPanel)
public:
    template <class V>
    void describe(V& v) {
        CoinShopPanel::describe(v);
        v("skinItems", skinItems);
    }

    // One item of number `id`; with too few coins the free-coins dialog opens instead.
    void Buy(int id);

    std::vector<platform::Ref<SkinItem>> skinItems;

protected:
    std::vector<platform::Ref<SkinItem>>& rows() override { return skinItems; }
};
