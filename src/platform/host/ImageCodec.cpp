#include "platform/host/ImageCodec.h"

#include "platform/host/StbImageDecoder.h"
#include "platform/log/Log.h"

#include <stb/stb_image_write.h>

#include <algorithm>

namespace platform {
namespace {

bool isPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::equal(sig, sig + 8, b.begin());
}

bool isJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// False when a Huffman table (DHT segment) declares more than 256 codes. The stb_image that
// Debian ships writes past its table for such a file before it checks anything, so these
// files never reach it. The walk reads segments the way stb does: tables follow one another
// while the segment's length lasts, and after a scan header the entropy-coded data runs to the
// next marker that is neither a stuffed byte nor a restart.
bool jpegTablesHold(std::span<const std::uint8_t> b) {
    const std::size_t n = b.size();
    auto at = [&](std::size_t i) -> unsigned {
        return i < n ? b[i] : 0u;
    }; // stb reads 0 past the end
    std::size_t pos = 2;
    while (pos + 1 < n) {
        if (b[pos] != 0xFF) {
            ++pos; // entropy-coded data, or bytes stb skips
            continue;
        }
        const unsigned marker = b[pos + 1];
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            pos += 2; // stuffed byte, restart, start of image: no length
            continue;
        }
        if (marker == 0xD9) return true; // end of image
        const long length = long(at(pos + 2) << 8 | at(pos + 3));
        const std::size_t body = pos + 4;
        if (marker == 0xC4) {
            long left = length - 2;
            std::size_t q = body;
            while (left > 0) {
                unsigned codes = 0;
                for (std::size_t i = 0; i < 16; ++i) codes += at(q + 1 + i);
                if (codes > 256) return false;
                q += 17 + codes;
                left -= 17 + long(codes);
            }
        }
        if (length < 2) return true; // stb stops here with an error of its own
        pos = body + std::size_t(length) - 2;
    }
    return true;
}

// False when an empty IDAT chunk comes before any IDAT data. stb then copies zero bytes to its
// still unallocated data buffer, a null pointer, which is undefined behaviour.
bool pngDataStartsWithBytes(std::span<const std::uint8_t> b) {
    std::size_t pos = 8;
    while (pos + 8 <= b.size()) {
        const std::uint32_t length = std::uint32_t(b[pos]) << 24 | std::uint32_t(b[pos + 1]) << 16 |
                                     std::uint32_t(b[pos + 2]) << 8 | b[pos + 3];
        if (std::equal(b.begin() + long(pos) + 4, b.begin() + long(pos) + 8, "IDAT"))
            return length != 0;
        if (length > b.size() - pos - 8) return true; // stb stops here with an error of its own
        pos += 12 + std::size_t(length);
    }
    return true;
}

} // namespace

SpritePtr ImageCodec::decode(std::span<const std::uint8_t> bytes, std::string_view what,
                             glm::vec2 pivot) {
    std::string failure;
    SpritePtr sprite = decodeQuiet(bytes, pivot, kMaxSide, failure);
    if (!sprite) Log::error("picture '{}': {}", what, failure);
    return sprite;
}

SpritePtr ImageCodec::decodeQuiet(std::span<const std::uint8_t> bytes, glm::vec2 pivot, int maxSide,
                                  std::string& failure) {
    maxSide = std::clamp(maxSide, 1, kMaxSide);
    // The signature check keeps stb's other loaders (TGA has no signature at all) from
    // reading arbitrary bytes as a picture.
    if (!isPng(bytes) && !isJpeg(bytes)) {
        failure = fmt::format("{} bytes are no PNG or JPEG file", bytes.size());
        return nullptr;
    }
    if (isJpeg(bytes) && !jpegTablesHold(bytes)) {
        failure = "a JPEG Huffman table declares more than 256 codes";
        return nullptr;
    }
    if (isPng(bytes) && !pngDataStartsWithBytes(bytes)) {
        failure = "decoding failed (a PNG's first IDAT chunk is empty)";
        return nullptr;
    }
    // The header alone gives the size, so an oversized picture is refused before decoding.
    const stb_decoder::Result header = stb_decoder::info(bytes);
    if (!header.ok) {
        failure = fmt::format("unreadable header ({})", header.failure);
        return nullptr;
    }
    const int w = header.width, h = header.height;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        failure = fmt::format("{}x{} is outside 1x1 to {}x{}", w, h, maxSide, maxSide);
        return nullptr;
    }
    stb_decoder::Result picture = stb_decoder::decode(bytes);
    if (!picture.ok) {
        failure = fmt::format("decoding failed ({})", picture.failure);
        return nullptr;
    }
    SpritePtr sprite =
        Sprite::fromPixels(picture.width, picture.height, std::move(picture.rgba), pivot);
    if (!sprite) failure = "the decoded pixels do not match the picture's size";
    return sprite;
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
