#include "platform/host/ImageCodec.h"

#include "platform/log/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>

namespace platform {
namespace {

bool isPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::equal(sig, sig + 8, b.begin());
}

bool isJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

} // namespace

SpritePtr ImageCodec::decode(std::span<const std::uint8_t> bytes, std::string_view what,
                             glm::vec2 pivot) {
    // The signature check keeps stb's other loaders (TGA has no signature at all) from
    // reading arbitrary bytes as a picture.
    if (!isPng(bytes) && !isJpeg(bytes)) {
        Log::error("picture '{}': {} bytes are no PNG or JPEG file", what, bytes.size());
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::error("picture '{}': {} bytes are too many to decode", what, bytes.size());
        return nullptr;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone gives the size, so an oversized picture is refused before decoding.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        Log::error("picture '{}': unreadable header ({})", what, stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Log::error("picture '{}': {}x{} is outside 1x1 to {}x{}", what, w, h, kMaxSide, kMaxSide);
        return nullptr;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!data) {
        Log::error("picture '{}': decoding failed ({})", what, stbi_failure_reason());
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    std::vector<std::uint8_t> rgba(data, data + size);
    stbi_image_free(data);
    return Sprite::fromPixels(w, h, std::move(rgba), pivot);
}

std::vector<std::uint8_t> ImageCodec::encodePng(int width, int height,
                                                std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return out;
    auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
    return out;
}

} // namespace platform
