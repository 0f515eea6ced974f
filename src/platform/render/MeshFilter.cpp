/*
 * Picks the mesh a filter shows, resolving its primitive lazily and copying it only when code asks
 * for a mesh of its own.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/RenderCache.h"

namespace platform {

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
    if (!setInCode_ && (primitive != resolvedPrimitive_ || size != resolvedSize_)) {
        // Recorded before resolving, so a name that yields null is not looked up again until
        // primitive or size changes.
        resolvedPrimitive_ = primitive;
        resolvedSize_ = size;
        shared_ = resolvePrimitive(entity(), primitive, size);
    }
    return shared_;
}

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    setInCode_ = true;
    shared_ = std::move(mesh);
    own_.reset();
}

Mesh& MeshFilter::mesh() {
    if (!own_) {
        const std::shared_ptr<Mesh> shared = sharedMesh();
        own_ = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>();
    }
    return *own_;
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::MeshFilter)
