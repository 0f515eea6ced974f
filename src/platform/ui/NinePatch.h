#pragma once

#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

#include <array>

namespace platform {

// The cut of a sliced image: corners kept at their size, edges stretched along one axis,
// the middle along both. Where the rectangle is narrower (or lower) than its two borders,
// both shrink by the same share so the corners still meet.
class NinePatch {
public:
    struct Part {
        Rect rect; // in the image's local units
        Rect uv;   // in texture coordinates
    };
    using Parts = std::array<Part, 9>;

    // rect: where the image is drawn; uv: the sprite's rectangle in texture coordinates;
    // spriteSize: that rectangle in pixels; border: left, bottom, right, top in pixels;
    // unitsPerPixel: local units a border pixel covers. Writes the parts that have an area,
    // bottom row first and left to right, and returns how many.
    static int slice(const Rect& rect, const Rect& uv, glm::vec2 spriteSize, glm::vec4 border,
                     float unitsPerPixel, Parts& out);
};

} // namespace platform
