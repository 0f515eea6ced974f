#pragma once

#include "platform/ui/Sprite.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// PNG and JPEG files in memory to sprites and back, for pictures that arrive from outside
// (the host application's base64 pictures).
class ImageCodec {
public:
    // Larger sides are refused: outside input must not make the game allocate without bound.
    static constexpr int kMaxSide = 4096;

    // A sprite of the whole decoded texture. Null, with a log line naming `what`, when the
    // bytes are no PNG or JPEG file or a side exceeds kMaxSide.
    static SpritePtr decode(std::span<const std::uint8_t> bytes, std::string_view what,
                            glm::vec2 pivot = glm::vec2(0.5f));
    // The same without logging, safe on any thread: null with the reason in `failure` when
    // the bytes are no PNG or JPEG file or a side exceeds maxSide (at most kMaxSide).
    static SpritePtr decodeQuiet(std::span<const std::uint8_t> bytes, glm::vec2 pivot, int maxSide,
                                 std::string& failure);
    // RGBA pixels (8 bits a channel, rows from the top) as a PNG file; empty when the pixel
    // count does not match the size. Tests and scripted hosts build answers with it.
    static std::vector<std::uint8_t> encodePng(int width, int height,
                                               std::span<const std::uint8_t> rgba);
};

} // namespace platform
