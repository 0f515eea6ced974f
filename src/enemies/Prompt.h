#pragma once

#include "platform/core/Component.h"

// An entity that shows itself for desTime seconds of game time after each enable, then
// deactivates itself (it is not destroyed).
class Prompt : public platform::Component {
    TANK_COMPONENT(Prompt)
public:
    template <class V>
    void describe(V& v) {
        v("desTime", desTime);
    }

    void onEnable() override;
    void update() override;

    float desTime = 0.0f;
    double _desTime = 0.0; // game clock at which it hides
};
