#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"
#include "ui/panels/SkinItem.h"

#include <functional>
#include <vector>

// The item shop: the four battle items the HUD spends, one per purchase, without a limit.
// Entry i of skinItems is the row of item number i. Reachable from the menu and the HUD; it
// never pauses a battle, and a purchase shows on the HUD's counts at once.
class ShopPanel : public BasePanel {
    TANK_COMPONENT(ShopPanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("coins", coins);
        v("CloseBtn", CloseBtn);
        v("GetCoinsBtn", GetCoinsBtn);
        v("skinItems", skinItems);
    }
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void ChangeCoins();
    void RefItem();
    // One item of number `id`; with too few coins the free-coins dialog opens instead.
    void Buy(int id);

    platform::Ref<platform::TextLabel> coins;
    platform::Ref<platform::Button> CloseBtn;
    platform::Ref<platform::Button> GetCoinsBtn;
    std::vector<platform::Ref<SkinItem>> skinItems;
};
