#pragma once

#include "platform/core/Component.h"
#include "platform/core/MessageArg.h"

#include <string_view>
#include <vector>

// Stands in for a unit that takes damage: records every "ApplyPlayDamage" amount it receives,
// as sent (whole-number damage reads back exactly).
class DamageProbe : public platform::Component {
    TANK_COMPONENT(DamageProbe)
public:
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override {
        if (name != "ApplyPlayDamage") return false;
        received.push_back(arg.asFloat());
        return true;
    }
    std::vector<float> received;
};
