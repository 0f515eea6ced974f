#pragma once

#include "platform/core/System.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialDesc.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace platform {

class Entity;
class World;

// The render resources of one world that renderers share: primitive meshes by shape and size,
// materials by description (so clones of one template share their material, as instances of
// an asset would) and textures by path. Entries live as long as the world.
class RenderCache : public System {
public:
    explicit RenderCache(World&) {}

    std::shared_ptr<Mesh> primitive(PrimitiveType type, const glm::vec3& size);
    std::shared_ptr<Material> material(const MaterialDesc& desc);
    std::shared_ptr<const Texture> texture(std::string_view path);

private:
    std::map<std::tuple<int, float, float, float>, std::shared_ptr<Mesh>> meshes_;
    // A description by value: its texts by identity, its numbers as they are.
    struct MaterialKey {
        std::uintptr_t shader = 0;
        std::uintptr_t mainTexture = 0;
        std::array<float, 12> numbers{};
        friend bool operator<(const MaterialKey& a, const MaterialKey& b) {
            return std::tie(a.shader, a.mainTexture, a.numbers) <
                   std::tie(b.shader, b.mainTexture, b.numbers);
        }
    };
    std::map<MaterialKey, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

// The shared primitive mesh a component of the entity names; null, with a log line naming the
// entity, for an unknown name, and null for an empty one.
std::shared_ptr<Mesh> resolvePrimitive(const Entity& entity, std::string_view name,
                                       const glm::vec3& size);

} // namespace platform
