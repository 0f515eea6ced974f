#pragma once

#include <string>

// One purchasable or usable prop; the system reads only prop_id and ratio.
struct MoneyProp {
    int item_id = 0;
    int prop_id = 0; // matched by name through MoneyPropConfig::StringToPropId
    std::string name;
    std::string desc;
    int num = 0;
    float ratio = 0.0f; // effect multiplier; the speed record's value scales tank speed
    int cost = 0;
    std::string unit;
};
