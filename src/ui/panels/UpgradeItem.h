#pragma once

#include "platform/core/Component.h"

// One row of the upgrade panel: an attribute, its price per level and its gain per level.
// The row's labels and buy button come with the shop panels.
class UpgradeItem : public platform::Component {
    TANK_COMPONENT(UpgradeItem)
public:
    template <class V>
    void describe(V& v) {
        v("id", id);
        v("price", price);
        v("ratio", ratio);
    }

    int id = 0;         // attribute id, also the suffix of its level key
    int price = 0;      // coins per level, the same for every level
    float ratio = 0.0f; // attribute value gained per level
};
