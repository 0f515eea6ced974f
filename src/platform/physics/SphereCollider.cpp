/*
 * Reports the collider to callers as a sphere, with the radius field passed on unscaled.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/ComponentRegistry.h"

namespace platform {

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Sphere;
    g.radius = radius;
    return g;
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::SphereCollider)
