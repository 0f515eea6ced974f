/*
 * Builds meshes, materials and textures on first request and hands out the same object afterwards.
 * Materials pull their texture through the same cache, so different materials with one path share
 * it. Components reach the primitives through resolvePrimitive, which turns a configured name into
 * a cached mesh.
 */
#include "platform/render/RenderCache.h"

#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {

std::shared_ptr<Mesh> RenderCache::primitive(PrimitiveType type, const glm::vec3& size) {
    // Sizes match by exact value, so a size that varies continuously adds a new mesh for each
    // value.
    const auto key = std::make_tuple(static_cast<int>(type), size.x, size.y, size.z);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, Primitives::create(type, size)).first;
    return it->second;
}

std::shared_ptr<Material> RenderCache::material(const MaterialDesc& desc) {
    // Every renderer asks once; the key costs no allocation, so a fresh effect asks freely.
    MaterialKey key;
    key.shader = desc.shader.identity();
    key.mainTexture = desc.mainTexture.identity();
    // Copies n consecutive floats starting at a vector's x. The slots are 0-3, 4-7, 8-9 and 10-11,
    // filling all 12; a new field needs a larger array.
    const auto put = [&key](std::size_t at, const float* v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) key.numbers[at + i] = v[i];
    };
    put(0, &desc.color.x, 4);
    put(4, &desc.color1.x, 4);
    put(8, &desc.mainTextureScale.x, 2);
    put(10, &desc.mainTextureOffset.x, 2);
    auto it = materials_.find(key);
    if (it != materials_.end()) return it->second;

    auto m = std::make_shared<Material>(desc.shader.str());
    m->setColor("_Color", desc.color);
    m->setColor("_Color1", desc.color1);
    if (!desc.mainTexture.empty()) m->setMainTexture(texture(desc.mainTexture.view()));
    m->setMainTextureScale(desc.mainTextureScale);
    m->setMainTextureOffset(desc.mainTextureOffset);
    // The key holds the description, not the material's state, so later edits to the material also
    // reach renderers that ask afterwards.
    materials_.emplace(key, m);
    return m;
}

std::shared_ptr<const Texture> RenderCache::texture(std::string_view path) {
    auto it = textures_.find(path);
    if (it == textures_.end())
        it = textures_.emplace(std::string(path), Texture::fromPath(std::string(path))).first;
    return it->second;
}

std::shared_ptr<Mesh> resolvePrimitive(const Entity& entity, std::string_view name,
                                       const glm::vec3& size) {
    // An empty name means no primitive was configured, so it is not logged as an error.
    if (name.empty()) return nullptr;
    const auto type = Primitives::parse(name);
    if (!type) {
        Log::error("entity '{}': unknown mesh '{}' (cube, cylinder, sphere, plane or quad)",
                   entity.path(), name);
        return nullptr;
    }
    return entity.world().service<RenderCache>().primitive(*type, size);
}

} // namespace platform
