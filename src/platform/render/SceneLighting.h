#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {

// Carries a scene's ambient light colour and fog: a scene entity with it sets RenderSettings
// when it wakes, since the settings outlive scene loads. A scene without fog clears it.
class SceneLighting : public Component {
    TANK_COMPONENT(SceneLighting)
public:
    template <class V>
    void describe(V& v) {
        v("ambientLight", ambientLight);
        v("fogColor", fogColor);
        v("fogStart", fogStart);
        v("fogEnd", fogEnd);
    }
    void awake() override;

    glm::vec4 ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    glm::vec4 fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f; // at or below fogStart: no fog
};

} // namespace platform
