#pragma once

#include <glm/glm.hpp>

namespace platform {

// An axis-aligned box given by its corners; empty (min > max) until a point is added.
struct Bounds {
    glm::vec3 min{1.0f};
    glm::vec3 max{-1.0f};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return empty() ? glm::vec3(0.0f) : (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 extents() const { return size() * 0.5f; }
    bool contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    void encapsulate(const glm::vec3& p) {
        if (empty()) {
            min = max = p;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

} // namespace platform
