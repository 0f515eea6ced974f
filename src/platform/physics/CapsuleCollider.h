#pragma once

#include "platform/physics/Collider.h"

#include <span>
#include <string_view>

namespace platform {

enum class CapsuleDirection { X, Y, Z };
std::span<const std::string_view> enumNames(CapsuleDirection);

// A capsule along a local axis; height runs end to end, caps included, and is never less
// than the diameter.
class CapsuleCollider : public Collider {
    TANK_COMPONENT(CapsuleCollider)
public:
    template <class V>
    void describe(V& v) {
        describeCollider(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
    ColliderGeometry geometry() const override;

    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;
};

} // namespace platform
