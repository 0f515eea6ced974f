/*
 * Registers the body with the physics service while the component is enabled; disabling copes with
 * findService returning no service.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Rigidbody::onEnable() { world().service<PhysicsWorld>().add(*this); }

void Rigidbody::onDisable() {
    if (auto* physics = world().findService<PhysicsWorld>()) physics->remove(*this);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Rigidbody)
