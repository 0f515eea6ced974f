/*
 * Ties a collider's life to the physics world: enabling adds it, disabling removes it but keeps
 * its slot, and destruction gives the slot up.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {
std::uint64_t nextColliderOrder = 1;
} // namespace

// The counter only rises, so sorting by it gives query results a repeatable order.
Collider::Collider() : order_(nextColliderOrder++) {}

Rigidbody* Collider::attachedRigidbody() const {
    return entity().getComponentInParent<Rigidbody>();
}

void Collider::onEnable() { world().service<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    if (auto* physics = world().findService<PhysicsWorld>()) physics->remove(*this);
}

void Collider::onDestroy() {
    if (auto* physics = world().findService<PhysicsWorld>()) physics->release(*this);
}

} // namespace platform
