/*
 * Describes a character as an upright capsule and passes its moves to the physics world, keeping
 * the touched sides for later questions.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

ColliderGeometry CharacterController::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    g.radius = radius;
    g.height = height;
    g.axis = 1;
    g.upright = true;
    return g;
}

std::uint32_t CharacterController::move(const glm::vec3& motion) {
    auto* physics = world().findService<PhysicsWorld>();
    // An early return leaves flags_ and grounded_ as the last real move set them.
    if (!physics || !inPhysicsWorld()) return CollisionNone;
    flags_ = physics->moveCharacter(*this, motion);
    grounded_ = (flags_ & CollisionBelow) != 0;
    return flags_;
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::CharacterController)
