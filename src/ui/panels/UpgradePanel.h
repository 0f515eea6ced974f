#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"
#include "ui/panels/UpgradeItem.h"

#include <functional>
#include <vector>

// The upgrade shop: one level of an attribute per purchase, up to the maximum, at a fixed
// price per attribute. Its rows are also the catalogue of tank attributes: entry i is the row
// of attribute id i. Reachable from the menu and the HUD; it never pauses a battle.
class UpgradePanel : public BasePanel {
    TANK_COMPONENT(UpgradePanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("coins", coins);
        v("CloseBtn", CloseBtn);
        v("GetCoinsBtn", GetCoinsBtn);
        v("upgradeItems", upgradeItems);
    }
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void ChangeCoins();
    void RefItem();
    // One level of attribute `id`; with too few coins the free-coins dialog opens instead.
    void Buy(int id);

    platform::Ref<platform::TextLabel> coins;
    platform::Ref<platform::Button> CloseBtn;
    platform::Ref<platform::Button> GetCoinsBtn;
    std::vector<platform::Ref<UpgradeItem>> upgradeItems;
};
