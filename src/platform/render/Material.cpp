/*
 * Looks up shader parameters by name with a linear search over two small lists. Reads of a missing
 * name return a neutral default and add nothing, while setters update the entry or append one, so
 * names stay unique within each list.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace platform {
namespace {

// Returns a pointer into the list, const when the list is const, or null; appending to the list
// may invalidate it.
template <class List>
auto* findByName(List& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

const Material::ColorParam* Material::findColor(std::string_view name) const {
    return findByName(colors_, name);
}

const Material::TextureParam* Material::findTexture(std::string_view name) const {
    return findByName(textures_, name);
}

// The three texture setters share this, so they may run in any order: setting a scale first
// creates an entry with a null texture, scale 1 and offset 0, and `hasTexture` is then already
// true. Use the reference before another entry is added.
Material::TextureParam& Material::textureSlot(std::string_view name) {
    if (TextureParam* t = findByName(textures_, name)) return *t;
    return textures_.emplace_back(
        TextureParam{InternedString(name), nullptr, glm::vec2(1.0f), glm::vec2(0.0f)});
}

glm::vec4 Material::color(std::string_view name) const {
    const ColorParam* c = findColor(name);
    return c ? c->value : glm::vec4(1.0f);
}

void Material::setColor(std::string_view name, const glm::vec4& value) {
    if (ColorParam* c = findByName(colors_, name))
        c->value = value;
    else
        colors_.push_back(ColorParam{InternedString(name), value});
}

std::shared_ptr<const Texture> Material::texture(std::string_view name) const {
    const TextureParam* t = findTexture(name);
    return t ? t->texture : nullptr;
}

void Material::setTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    textureSlot(name).texture = std::move(texture);
}

glm::vec2 Material::textureScale(std::string_view name) const {
    const TextureParam* t = findTexture(name);
    return t ? t->scale : glm::vec2(1.0f);
}

void Material::setTextureScale(std::string_view name, const glm::vec2& scale) {
    textureSlot(name).scale = scale;
}

glm::vec2 Material::textureOffset(std::string_view name) const {
    const TextureParam* t = findTexture(name);
    return t ? t->offset : glm::vec2(0.0f);
}

void Material::setTextureOffset(std::string_view name, const glm::vec2& offset) {
    textureSlot(name).offset = offset;
}

} // namespace platform
