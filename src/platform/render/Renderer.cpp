/*
 * Chooses the material and mesh a renderer draws with. Both are resolved on demand and kept, and
 * what code has set wins over the configured values.
 */
#include "platform/render/Renderer.h"

#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderCache.h"

namespace platform {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    if (!shared_) shared_ = world().service<RenderCache>().material(materialDesc);
    return shared_;
}

// Drops the renderer's own material too, or it would hide the new one. Passing null makes the next
// use fetch from materialDesc again.
void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    own_.reset();
}

Material& Renderer::material() {
    if (!own_) {
        const std::shared_ptr<Material> shared = sharedMaterial();
        // Pooled, so an effect's instance freed with it is reused by the next one.
        const PoolAllocator<Material> pool;
        own_ = shared ? std::allocate_shared<Material>(pool, *shared)
                      : std::allocate_shared<Material>(pool);
    }
    return *own_;
}

// Null removes the own material, so drawing returns to the shared one.
void Renderer::setMaterial(std::shared_ptr<Material> material) { own_ = std::move(material); }

std::shared_ptr<const Material> Renderer::drawnMaterial() const {
    if (own_) return own_;
    return sharedMaterial();
}

std::shared_ptr<Mesh> Renderer::drawnMesh() const {
    if (meshOverride_) return meshOverride_;
    if (!primitive.empty()) {
        if (primitive != resolvedPrimitive_ || size != resolvedSize_) {
            resolvedPrimitive_ = primitive;
            resolvedSize_ = size;
            primitiveMesh_ = resolvePrimitive(entity(), primitive, size);
        }
        // May be null for an unknown name; the MeshFilter is not tried then, as it serves only an
        // empty primitive.
        return primitiveMesh_;
    }
    if (const auto* filter = entity().getComponent<MeshFilter>()) return filter->drawnMesh();
    return nullptr;
}

} // namespace platform
