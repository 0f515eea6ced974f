#pragma once

#include "platform/core/Component.h"

// Asks the host for an icon advertisement where a screen has room for one.
class AdShowNotBtnView : public platform::Component {
    TANK_COMPONENT(AdShowNotBtnView)
public:
    template <class V>
    void describe(V&) {}
    void start() override;
};
