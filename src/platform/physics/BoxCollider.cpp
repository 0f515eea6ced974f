/*
 * Describes a box collider's shape for the physics code and registers the component type.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentRegistry.h"

namespace platform {

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Box;
    g.size = size;
    return g;
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::BoxCollider)
