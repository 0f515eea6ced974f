#pragma once

#include "platform/core/Component.h"
#include "platform/render/MaterialDesc.h"

#include <vector>

// The battlefield floor: when it starts, its renderer takes the material of the current level,
// cycling through the first kLooks of mats (levels 1, 5, 9, ... share the first).
class Ground : public platform::Component {
    TANK_COMPONENT(Ground)
public:
    static constexpr int kLooks = 4;

    template <class V>
    void describe(V& v) {
        v("mats", mats);
    }

    void start() override;

    std::vector<platform::MaterialDesc> mats; // at least kLooks
};
