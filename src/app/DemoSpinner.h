#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace app {

// Turns its entity at a steady rate and counts its steps; the engine demo scene is made of these.
class DemoSpinner : public platform::Component {
    TANK_COMPONENT(DemoSpinner)
public:
    template <class V>
    void describe(V& v) {
        v("degreesPerSecond", degreesPerSecond);
        v("axis", axis);
    }
    void update() override;
    void fixedUpdate() override { ++fixedSteps; }

    float degreesPerSecond = 90.0f;
    glm::vec3 axis{0, 1, 0};
    long frames = 0;
    long fixedSteps = 0;
};

} // namespace app
