#include "platform/ui/Sprite.h"

#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

#include <stb/stb_image.h>

namespace platform {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

std::shared_ptr<const Sprite> Sprite::load(const Resources& resources, std::string_view path) {
    const auto file = resources.find(path, {".png", ".jpg", ".jpeg"});
    if (!file) return nullptr; // find logged it
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file->string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        Log::error("sprite '{}': {} is not a PNG or JPEG picture", path, file->string());
        return nullptr;
    }
    auto texture = Texture::fromPath(std::string(path));
    if (!texture) return nullptr;
    return std::make_shared<const Sprite>(std::move(texture),
                                          Rect{glm::vec2(0.0f), glm::vec2(float(w), float(h))});
}

std::shared_ptr<const Sprite> Sprite::fromPixels(int width, int height,
                                                 std::vector<std::uint8_t> rgba, glm::vec2 pivot) {
    auto texture = Texture::fromPixels(width, height, std::move(rgba));
    if (!texture) return nullptr; // fromPixels logged it
    return std::make_shared<const Sprite>(
        std::move(texture), Rect{glm::vec2(0.0f), glm::vec2(float(width), float(height))}, pivot);
}

} // namespace platform
