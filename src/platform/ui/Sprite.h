#pragma once

#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Resources;
class Texture;

// A part of a texture drawn by images: its rectangle in pixels (origin lower left of the
// texture) and pivot as a fraction of that rectangle. Its native size is the rectangle's.
// A border (pixels from the left, bottom, right and top edges) marks the corners and edges
// that sliced images keep at their size while the middle stretches.
class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot = glm::vec2(0.5f),
           glm::vec4 border = glm::vec4(0.0f));

    // A PNG or JPEG under the resource root (path without extension), whole. Only the header
    // is read here; the backend loads the pixels. Null, with a log line, when missing or not
    // a picture. Its border comes from "<path>.sprite.json" ({"border": [l, b, r, t]}) when
    // that file exists; a bad one is logged and the sprite has none.
    static std::shared_ptr<const Sprite> load(const Resources& resources, std::string_view path);
    // Decoded pixels (RGBA, 8 bits a channel, rows from the top), whole. Null, with a log
    // line, when the pixel count does not match the size.
    static std::shared_ptr<const Sprite> fromPixels(int width, int height,
                                                    std::vector<std::uint8_t> rgba,
                                                    glm::vec2 pivot = glm::vec2(0.5f));

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 nativeSize() const { return rect_.size(); }
    // Left, bottom, right, top, in pixels.
    const glm::vec4& border() const { return border_; }
    bool hasBorder() const { return border_ != glm::vec4(0.0f); }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    glm::vec4 border_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace platform
