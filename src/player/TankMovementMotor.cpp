#include "player/TankMovementMotor.h"

#include "battle/MoneyPropConfig.h"
#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StableMath.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "progress/UserData.h"

#include <cassert>

namespace {

// Unity-style vector equality: a squared length this small is zero.
bool isZero(const glm::vec3& v) { return glm::dot(v, v) < 1e-10f; }

} // namespace

void TankMovementMotor::awake() {
    body_ = getComponent<platform::Rigidbody>();
    assert(body_ && "TankMovementMotor needs a Rigidbody on its entity");
    if (!body_)
        platform::Log::error("TankMovementMotor on '{}': no Rigidbody; the tank cannot move",
                             entity().path());
}

glm::vec3 TankMovementMotor::TargetVelocity() {
    // Read on each call, so a changed speed attribute counts from the next step.
    const PlayerAttribute& attribute = UserData::Instance().player_attribute;
    glm::vec3 target = movementDirection * (attribute.baseMoveSpeed + attribute.moveSpeed);
    if (OldUIManager::speedProp > 0.0f) {
        const auto prop = MoneyPropConfig::Instance().getMoneyPropByPropName("Speed");
        if (prop) {
            target *= prop->ratio;
        } else if (!reportedNoSpeedProp_) {
            // Reported once per component, since this runs in each step; the speed stays at its
            // normal value.
            reportedNoSpeedProp_ = true;
            platform::Log::error("TankMovementMotor on '{}': no prop 'Speed' in "
                                 "Config/MoneyProps.xml; the speed power-up has no effect",
                                 entity().path());
        }
    }
    return target;
}

void TankMovementMotor::fixedUpdate() {
    platform::Rigidbody* body = body_.get();
    if (!body) return;
    if (OldUIManager::gameState != OldUIManager::GameState::run) {
        body->setAngularVelocity(glm::vec3(0.0f));
        return;
    }

    glm::vec3 correction = TargetVelocity() - body->velocity();
    if (body->useGravity) correction.y = 0.0f;
    // Mass is ignored: velocity += correction x snappiness x step length.
    body->addAcceleration(correction * walkingSnappyness);

    const glm::vec3 facing = isZero(facingDirection) ? movementDirection : facingDirection;
    if (isZero(facing)) {
        body->setAngularVelocity(glm::vec3(0.0f));
        return;
    }
    if (platform::Entity* hull = armors.get()) {
        platform::Transform& t = hull->transform();
        const float factor = kHullTurnRate * world().time().deltaTime();
        t.setRotation(
            platform::StableMath::slerp(t.rotation(), platform::lookRotation(facing), factor));
    }
}

TANK_REGISTER_COMPONENT(TankMovementMotor)
