#pragma once

#include <glm/glm.hpp>

namespace platform {

// Tint colours of a selectable for each of its states, times a multiplier.
struct ColorBlock {
    glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1.0f;

    template <class V>
    void describe(V& v) {
        v("normal", normal);
        v("highlighted", highlighted);
        v("pressed", pressed);
        v("disabled", disabled);
        v("multiplier", multiplier);
    }
};

} // namespace platform
