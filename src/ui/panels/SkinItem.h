#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <string>

// One row of the item shop: a battle item (the HUD's item numbers), its price and the stored
// count.
class SkinItem : public platform::Component {
    TANK_COMPONENT(SkinItem)
public:
    template <class V>
    void describe(V& v) {
        v("id", id);
        v("price", price);
        v("priceObj", priceObj);
        v("priceText", priceText);
        v("numText", numText);
        v("buyBtn", buyBtn);
    }

    void start() override;
    // numText := "X" + the stored count.
    void refNum();

    // The stored count of an item, never below 0 (a damaged value reads as 0).
    static int StoredCount(int id);
    static std::string CountKey(int id);

    int id = 0;    // item number 0..3, the suffix of its count key
    int price = 0; // coins per item
    platform::Ref<platform::Entity> priceObj;
    platform::Ref<platform::TextLabel> priceText; // "X" + price
    platform::Ref<platform::TextLabel> numText;   // "X" + count
    platform::Ref<platform::Button> buyBtn;
};
