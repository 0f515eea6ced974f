/*
 * Makes shared, read-only sprites that cover a whole picture, from a PNG or JPEG resource or from
 * pixels in memory. load() finds the file, takes the size from its header and creates the texture,
 * returning null as soon as one of these fails. The nine-slice border comes last from an optional
 * side file and is checked against the picture's size; a refused border becomes zero and the
 * sprite is still made.
 */
#include "platform/ui/Sprite.h"

#include "platform/core/JsonText.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <cmath>
#include <string>

namespace platform {

namespace {

// The border in a sprite's side file; zero when there is none or it is unusable.
glm::vec4 readBorder(const Resources& resources, std::string_view path, glm::vec2 size) {
    // Resources adds the extension, so "ui/panel" looks for "ui/panel.sprite.json".
    const std::string side = std::string(path) + ".sprite";
    if (!resources.exists(side, {".json"})) return glm::vec4(0.0f);
    const auto text = resources.readText(side, {".json"});
    if (!text) return glm::vec4(0.0f);
    const auto doc = JsonText::parse(*text, true);
    // A document that is not an object gets end() too, so it falls into the same error branch as a
    // missing "border". That branch tests for end() before it looks through the iterator.
    const auto it = doc.is_object() ? doc.find("border") : doc.end();
    if (it == doc.end() || !it->is_array() || it->size() != 4) {
        Log::error("{}.sprite.json: expected {{\"border\": [left, bottom, right, top]}}", path);
        return glm::vec4(0.0f);
    }
    glm::vec4 b(0.0f);
    for (int i = 0; i < 4; ++i) {
        const auto& v = (*it)[std::size_t(i)];
        // Checked as a double: one beyond a float's range does not convert.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
            v.get<double>() > 1e6) {
            Log::error("{}.sprite.json: border values must be numbers of pixels, 0 or more", path);
            return glm::vec4(0.0f);
        }
        b[i] = static_cast<float>(v.get<double>());
    }
    // Opposite edges share the picture, so their sum has to fit: 40 on the left and 30 on the
    // right are refused for a width of 64, while an exact fit leaves no middle but is accepted.
    if (b.x + b.z > size.x || b.y + b.w > size.y) {
        Log::error("{}.sprite.json: border [{}, {}, {}, {}] is wider than the {} x {} picture",
                   path, b.x, b.y, b.z, b.w, size.x, size.y);
        return glm::vec4(0.0f);
    }
    return b;
}

} // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, glm::vec4 border)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), border_(border) {}

std::shared_ptr<const Sprite> Sprite::load(const Resources& resources, std::string_view path) {
    const auto file = resources.find(path, {".png", ".jpg", ".jpeg"});
    if (!file) return nullptr; // find logged it
    int w = 0, h = 0, channels = 0;
    // stbi_info returns 0 when it does not recognise the file. The size has to be known here
    // because the sprite's rectangle and the border check both depend on it.
    if (!stbi_info(file->string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        Log::error("sprite '{}': {} is not a PNG or JPEG picture", path, file->string());
        return nullptr;
    }
    auto texture = Texture::fromPath(std::string(path));
    if (!texture) return nullptr;
    const glm::vec2 size{float(w), float(h)};
    return std::make_shared<const Sprite>(std::move(texture), Rect{glm::vec2(0.0f), size},
                                          glm::vec2(0.5f), readBorder(resources, path, size));
}

std::shared_ptr<const Sprite> Sprite::fromPixels(int width, int height,
                                                 std::vector<std::uint8_t> rgba, glm::vec2 pivot) {
    // The texture takes over the pixel buffer, and the rectangle is built from width and height
    // after the null check. No border is passed, so these sprites have none.
    auto texture = Texture::fromPixels(width, height, std::move(rgba));
    if (!texture) return nullptr; // fromPixels logged it
    return std::make_shared<const Sprite>(
        std::move(texture), Rect{glm::vec2(0.0f), glm::vec2(float(width), float(height))}, pivot);
}

} // namespace platform
