#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {

// Carries a scene's ambient light colour: a scene entity with it sets RenderSettings when it
// wakes, since the settings outlive scene loads.
class SceneLighting : public Component {
    TANK_COMPONENT(SceneLighting)
public:
    template <class V>
    void describe(V& v) {
        v("ambientLight", ambientLight);
    }
    void awake() override;

    glm::vec4 ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
};

} // namespace platform
