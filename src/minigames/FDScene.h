#pragma once

#include "platform/core/Component.h"

// The lucky bag's starter, on the root of the mini-game's template: shows FDPanel.
class FDScene : public platform::Component {
    TANK_COMPONENT(FDScene)
public:
    template <class V>
    void describe(V&) {}
    void start() override;
};
