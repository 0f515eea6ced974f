#pragma once

#include "platform/core/Component.h"

// Shows its entity only where the channel allows the advertising icon (`showAdIcon`).
class AdShowIcon : public platform::Component {
    TANK_COMPONENT(AdShowIcon)
public:
    template <class V>
    void describe(V&) {}
    void start() override;
};
