#pragma once

#include "platform/core/Ref.h"
#include "ui/BasePanel.h"
#include "ui/panels/UpgradeItem.h"

#include <vector>

// The upgrade shop. Its rows are also the catalogue of tank attributes: entry i is the row of
// attribute id i. Labels, buttons and buying come with the shop panels.
class UpgradePanel : public BasePanel {
    TANK_COMPONENT(UpgradePanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("upgradeItems", upgradeItems);
    }
    void Init() override {}

    std::vector<platform::Ref<UpgradeItem>> upgradeItems;
};
