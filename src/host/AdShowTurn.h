#pragma once

#include "host/Channel.h"
#include "platform/core/Component.h"

// Hides its entity on the oppo channels, shows it everywhere else.
class AdShowTurn : public platform::Component {
    TANK_COMPONENT(AdShowTurn)
public:
    template <class V>
    void describe(V&) {}
    void start() override;
    static bool HiddenOn(Channel channel);
};
