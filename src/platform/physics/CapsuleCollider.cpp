/*
 * Describes a capsule collider's shape for the physics code, names its directions and registers
 * the component type.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/ComponentRegistry.h"

#include <array>

namespace platform {

std::span<const std::string_view> enumNames(CapsuleDirection) {
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
    return names;
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    g.radius = radius;
    g.height = height;
    // X, Y and Z have the values 0, 1 and 2, the axis numbers ColliderGeometry uses.
    g.axis = static_cast<int>(direction);
    return g;
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::CapsuleCollider)
