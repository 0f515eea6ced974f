#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <glm/glm.hpp>

namespace platform {

// A directional light: it shines along its entity's forward, everywhere at once.
class Light : public Component {
    TANK_COMPONENT(Light)
public:
    template <class V>
    void describe(V& v) {
        v("color", color);
        v("intensity", intensity);
    }

    glm::vec3 direction() const { return transform().forward(); }

    glm::vec4 color{1.0f};
    float intensity = 1.0f;
};

} // namespace platform
