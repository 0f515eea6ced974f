#pragma once

#include <glm/glm.hpp>

namespace platform {

// An axis-aligned rectangle by its corners (x right, y up).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect fromPositionSize(glm::vec2 position, glm::vec2 size) {
        return {position, position + size};
    }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges included.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace platform
