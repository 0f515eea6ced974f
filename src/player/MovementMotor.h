#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

// What a controller asks of a motor: directions in world space, written by the controller
// and read by the motor every physics step.
class MovementMotor : public platform::Component {
    TANK_COMPONENT(MovementMotor)
public:
    template <class V>
    void describe(V& v) {
        v("movementDirection", movementDirection);
        v("movementTarget", movementTarget);
        v("facingDirection", facingDirection);
        v("turretDirection", turretDirection);
    }

    glm::vec3 movementDirection{0.0f}; // length at most 1 after the controller's step
    glm::vec3 movementTarget{0.0f};    // not used by the tank
    glm::vec3 facingDirection{0.0f};   // the controller's raw (not length-limited) vector
    glm::vec3 turretDirection{0.0f};   // not used by the tank
};
