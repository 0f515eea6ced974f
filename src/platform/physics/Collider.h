#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace platform {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's shape in its entity's local units, before the entity's world scale.
struct ColliderGeometry {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 size{1.0f}; // box: full edge lengths
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule: end to end, caps included
    int axis = 1;         // capsule: 0 x, 1 y, 2 z (local)
    bool upright = false; // keeps world-up orientation whatever the entity's rotation
    friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

// Base of every collision volume. The entity's layer is the collider's layer; the physics
// world's layer matrix decides which layers meet. A trigger reports entry and exit to every
// component of both entities and never pushes anything; a solid collider blocks rigid bodies
// and character movers. It is in the physics world only while enabled and active.
class Collider : public Component {
public:
    Collider();

    // Local offset of the shape's centre, scaled and rotated with the entity.
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    virtual ColliderGeometry geometry() const = 0;

    // The rigid body this collider moves with: the nearest one on the entity or a parent.
    Rigidbody* attachedRigidbody() const;
    // Creation order among colliders; queries list their results in this order.
    std::uint64_t creationOrder() const { return order_; }
    // True while the collider takes part in collisions and queries.
    bool inPhysicsWorld() const { return slot_ >= 0 && registered_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    template <class V>
    void describeCollider(V& v) {
        v("center", center);
        v("isTrigger", isTrigger);
    }

private:
    friend class PhysicsWorld;
    int slot_ = -1; // the physics world's record, kept from first enable until destruction
    bool registered_ = false;
    std::uint64_t order_;
};

} // namespace platform
