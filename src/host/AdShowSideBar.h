#pragma once

#include "platform/core/Component.h"

// Shows its entity only where the channel allows the side card (`showSideCard`).
class AdShowSideBar : public platform::Component {
    TANK_COMPONENT(AdShowSideBar)
public:
    template <class V>
    void describe(V&) {}
    void start() override;
};
