/*
 * Cuts a rectangle and its texture area at matching border lines, giving up to nine pairs of
 * parts. Columns and rows are cut independently, then combined.
 */
#include "platform/ui/NinePatch.h"

#include <algorithm>

namespace platform {

int NinePatch::slice(const Rect& rect, const Rect& uv, glm::vec2 spriteSize, glm::vec4 border,
                     float unitsPerPixel, Parts& out) {
    if (!(spriteSize.x > 0.0f) || !(spriteSize.y > 0.0f) || !(unitsPerPixel > 0.0f)) return 0;
    const glm::vec2 size = glm::max(rect.size(), glm::vec2(0.0f));
    glm::vec4 b = glm::max(border, glm::vec4(0.0f)) * unitsPerPixel; // in local units
    const float across = b.x + b.z, up = b.y + b.w;
    // Borders of 30 and 10 on a width of 20 are both halved, to 15 and 5, leaving no middle
    // column.
    if (across > size.x && across > 0.0f) {
        b.x *= size.x / across;
        b.z *= size.x / across;
    }
    if (up > size.y && up > 0.0f) {
        b.y *= size.y / up;
        b.w *= size.y / up;
    }
    const float xs[4] = {rect.min.x, rect.min.x + b.x, rect.max.x - b.z, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + b.y, rect.max.y - b.w, rect.max.y};
    const glm::vec2 uvPerPixel = uv.size() / spriteSize;
    // Texture cuts use the border before shrinking, so a squeezed corner still shows its whole
    // picture, only smaller.
    const float us[4] = {uv.min.x, uv.min.x + border.x * uvPerPixel.x,
                         uv.max.x - border.z * uvPerPixel.x, uv.max.x};
    const float vs[4] = {uv.min.y, uv.min.y + border.y * uvPerPixel.y,
                         uv.max.y - border.w * uvPerPixel.y, uv.max.y};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        // Skips rows without height, such as those of a zero border, so only the first n entries
        // of out are written.
        if (!(ys[row + 1] > ys[row])) continue;
        for (int col = 0; col < 3; ++col) {
            if (!(xs[col + 1] > xs[col])) continue;
            out[std::size_t(n++)] = Part{Rect{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}},
                                         Rect{{us[col], vs[row]}, {us[col + 1], vs[row + 1]}}};
        }
    }
    return n;
}

} // namespace platform
