/*
 * Builds textures that hold either a path and no size, or a size with its pixels and an empty
 * path, which is what inMemory() tests.
 */
#include "platform/render/Texture.h"

#include "platform/log/Log.h"

namespace platform {

std::shared_ptr<Texture> Texture::fromPath(std::string path) {
    auto t = std::make_shared<Texture>();
    t->path_ = std::move(path);
    return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height,
                                             std::vector<std::uint8_t> rgba) {
    // The sign tests come first, since a negative size would turn huge in the casts; 2 x 3 pixels
    // need 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::error("texture of {} x {} pixels given {} bytes of RGBA; no texture made", width,
                   height, rgba.size());
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    return t;
}

} // namespace platform
