#pragma once

#include "platform/core/Component.h"

// The lucky-bag rain's starter, on the root of the mini-game's template: shows FDYPanel.
class FDYScene : public platform::Component {
    TANK_COMPONENT(FDYScene)
public:
    template <class V>
    void describe(V&) {}
    void start() override;
};
