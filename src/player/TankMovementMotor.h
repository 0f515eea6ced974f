#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "player/AngleAroundAxis.h"
#include "player/MovementMotor.h"

namespace platform {
class Rigidbody;
}

// Drives the tank's rigid body in the physics step: one acceleration per step pulls the
// velocity towards movementDirection x the tank's speed attribute (x the "Speed" prop's ratio
// while the speed power-up runs), and the hull turns towards the direction of travel. While
// the battle does not run it only stops the body's spin.
class TankMovementMotor : public MovementMotor {
    TANK_COMPONENT(TankMovementMotor)
public:
    static constexpr float kHullTurnRate = 3.0f; // slerp factor per second of the step

    template <class V>
    void describe(V& v) {
        MovementMotor::describe(v);
        v("walkingSnappyness", walkingSnappyness);
        v("turningSmoothing", turningSmoothing);
        v("weapons", weapons);
        v("armors", armors);
    }

    static float AngleAroundAxis(glm::vec3 dirA, glm::vec3 dirB, glm::vec3 axis) {
        return ::AngleAroundAxis(dirA, dirB, axis);
    }

    // The target velocity this step: movementDirection x speed attribute, times the "Speed"
    // prop's ratio while speedProp is above 0. Units per second.
    glm::vec3 TargetVelocity();

    void awake() override;
    void fixedUpdate() override;

    float walkingSnappyness = 50.0f;         // per second: 50 closes the gap in one 0.02 s step
    float turningSmoothing = 0.3f;           // not used: the hull turns at kHullTurnRate
    platform::Ref<platform::Entity> weapons; // the turret, turned by the weapons
    platform::Ref<platform::Entity> armors;  // the hull, turned towards the direction of travel

private:
    platform::Ref<platform::Rigidbody> body_;
    bool reportedNoSpeedProp_ = false;
};
