#pragma once

#include "platform/core/Component.h"

// On the panel canvas: Escape (a gamepad's B, Back and Start arrive as Escape) goes back one
// step, as a phone's back key would: it closes the top dialog through its close control, or
// pauses a running battle when no dialog is open.
class BackKey : public platform::Component {
    TANK_COMPONENT(BackKey)
public:
    template <class V>
    void describe(V&) {}

    void update() override;
};
