#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>

namespace platform {

// Which sides a character move touched something on.
enum CollisionFlags : std::uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

// A character mover: an upright capsule that moves only when told to and slides along the solid
// colliders in its way (triggers and its own entity's colliders are passed through). It is a
// solid collider itself, so triggers see it and rigid bodies bump into it. No gravity is applied.
class CharacterController : public Collider {
    TANK_COMPONENT(CharacterController)
public:
    template <class V>
    void describe(V& v) {
        describeCollider(v);
        v("radius", radius);
        v("height", height);
        v("skinWidth", skinWidth);
        v("slopeLimit", slopeLimit);
    }
    ColliderGeometry geometry() const override;

    // Moves by a world displacement (units, not per second), sliding against what blocks it.
    // Returns the sides that touched something. Does nothing while not in the physics world.
    std::uint32_t move(const glm::vec3& motion);
    // Whether the last move ended on ground no steeper than slopeLimit.
    bool isGrounded() const { return grounded_; }
    std::uint32_t collisionFlags() const { return flags_; }

    float radius = 0.5f;
    float height = 2.0f;
    float skinWidth = 0.02f;  // gap kept to surfaces, world units
    float slopeLimit = 45.0f; // degrees

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    std::uint32_t flags_ = CollisionNone;
};

} // namespace platform
