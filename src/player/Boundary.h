#pragma once

#include <glm/glm.hpp>

// Movement limits of a stick image, in screen pixels.
struct Boundary {
    template <class V>
    void describe(V& v) {
        v("min", min);
        v("max", max);
    }

    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};
