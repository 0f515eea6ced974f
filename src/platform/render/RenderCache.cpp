#include "platform/render/RenderCache.h"

#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {

std::shared_ptr<Mesh> RenderCache::primitive(PrimitiveType type, const glm::vec3& size) {
    const auto key = std::make_tuple(static_cast<int>(type), size.x, size.y, size.z);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, Primitives::create(type, size)).first;
    return it->second;
}

std::shared_ptr<Material> RenderCache::material(const MaterialDesc& desc) {
    JsonWriteVisitor writer(nullptr);
    const_cast<MaterialDesc&>(desc).describe(writer);
    const std::string key =
        writer.out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto it = materials_.find(key);
    if (it != materials_.end()) return it->second;

    auto m = std::make_shared<Material>(desc.shader);
    m->setColor("_Color", desc.color);
    m->setColor("_Color1", desc.color1);
    if (!desc.mainTexture.empty()) m->setMainTexture(texture(desc.mainTexture));
    m->setMainTextureScale(desc.mainTextureScale);
    m->setMainTextureOffset(desc.mainTextureOffset);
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
