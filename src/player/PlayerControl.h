#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Ray.h"

#include <glm/glm.hpp>

namespace platform {
class CharacterController;
}

// A keyboard character mover: the "Vertical" and "Horizontal" axes walk the entity's character
// mover along its forward and right, and a ray cast down 2 units ahead keeps it at the height
// of the ground there. Not used by the tank.
class PlayerControl : public platform::Component {
    TANK_COMPONENT(PlayerControl)
public:
    static constexpr float kGroundProbeAhead = 2.0f; // world units in front of the entity

    template <class V>
    void describe(V& v) {
        v("walk", walk);
        v("run", run);
        v("speed", speed);
    }

    void start() override;
    void update() override;

    float walk = 1.0f;   // units per second; replaced by speed at start
    float run = 1.5f;    // speed factor on the frame Left Shift goes down
    float speed = 10.0f; // units per second
    glm::vec3 dir{0.0f};
    glm::vec3 dirY{0.0f};
    platform::Ref<platform::CharacterController> characterController;
    glm::vec3 rayOrigin{0.0f};
    platform::Ray ray;
};
