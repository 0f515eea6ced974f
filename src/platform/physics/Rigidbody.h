#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {

// Axes a rigid body may not move along or turn about (world axes). A tank keeps upright with
// freezeRotationX, freezeRotationZ and freezePositionY.
struct RigidbodyConstraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    template <class V>
    void describe(V& v) {
        v("freezePositionX", freezePositionX);
        v("freezePositionY", freezePositionY);
        v("freezePositionZ", freezePositionZ);
        v("freezeRotationX", freezeRotationX);
        v("freezeRotationY", freezeRotationY);
        v("freezeRotationZ", freezeRotationZ);
    }
};

// Makes its entity a rigid body. Its shape is the first solid collider on the same entity (a
// trigger one if there is no solid one; none at all is allowed). A dynamic body moves its
// entity after every physics step; a kinematic one follows its entity's transform and pushes
// dynamic bodies out of the way. Setting the entity's transform teleports a dynamic body.
// Velocities are world units (and radians) per second of game time.
class Rigidbody : public Component {
    TANK_COMPONENT(Rigidbody)
public:
    template <class V>
    void describe(V& v) {
        v("mass", mass);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("constraints", constraints);
    }

    // Only weighs bodies against each other in collisions; accelerations ignore it.
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints;

    // As of the last physics step, or as last set.
    const glm::vec3& velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v) { velocity_ = v; }
    const glm::vec3& angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }
    // Applied at the next physics step only, whatever the mass: velocity += a * step length.
    // Calls before one step add up. Kinematic bodies ignore it.
    void addAcceleration(const glm::vec3& a) { pendingAcceleration_ += a; }
    const glm::vec3& pendingAcceleration() const { return pendingAcceleration_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f};
    int slot_ = -1; // the physics record it drives, or -1 while unbound
    bool registered_ = false;
    bool bindPending_ = false;
};

} // namespace platform
