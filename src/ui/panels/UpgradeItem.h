#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <string>

// One row of the upgrade panel: an attribute, its price per level and its gain per level,
// with the level shown as "3/15" and a buy button that disappears at the maximum.
class UpgradeItem : public platform::Component {
    TANK_COMPONENT(UpgradeItem)
public:
    template <class V>
    void describe(V& v) {
        v("id", id);
        v("price", price);
        v("ratio", ratio);
        v("priceObj", priceObj);
        v("priceText", priceText);
        v("numText", numText);
        v("buyBtn", buyBtn);
        v("levelBar", levelBar);
    }

    void start() override;
    // Level, price and buy button from the stored level.
    void refNum();

    // The stored level of an attribute, held to 0..max (a damaged value reads as the nearest).
    static int StoredLevel(int id);
    static std::string LevelKey(int id);

    int id = 0;         // attribute id, also the suffix of its level key
    int price = 0;      // coins per level, the same for every level
    float ratio = 0.0f; // attribute value gained per level
    platform::Ref<platform::Entity> priceObj;
    platform::Ref<platform::TextLabel> priceText; // "X" + price, or "MAX"
    platform::Ref<platform::TextLabel> numText;   // level "/" maximum
    platform::Ref<platform::Button> buyBtn;
    platform::Ref<platform::Image> levelBar; // optional; filled to level / maximum
};
