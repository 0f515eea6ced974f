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
class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot = glm::vec2(0.5f));

    // A PNG or JPEG under the resource root (path without extension), whole. Only the header
    // is read here; the backend loads the pixels. Null, with a log line, when missing or not
    // a picture.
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

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace platform
