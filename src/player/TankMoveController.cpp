#include "player/TankMoveController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/StableMath.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "player/MovementMotor.h"

#include <cassert>
#include <cmath>

namespace {

// Critically damped spring towards target with no speed limit (Game Programming Gems 4,
// 1.10): smoothTime in seconds, velocity carried by the caller, never overshooting.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt) {
    // No time has passed, so position and velocity stay; this also guards the division by dt
    // below.
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). With 0.01 s smoothing and a 0.02 s step, omega is 200, x is 4 and
    // decay about 0.036; starting at rest, 5 x 0.036 or 18% of the gap remains.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from the start; it
    // snaps to the target and the carried velocity becomes zero.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

} // namespace

void TankMoveController::awake() {
    MovementMotor* m = motor.get();
    assert(m && "TankMoveController needs its motor (a TankMovementMotor)");
    if (m) {
        m->movementDirection = glm::vec3(0.0f);
        m->facingDirection = glm::vec3(0.0f);
    } else {
        platform::Log::error("TankMoveController on '{}': no motor; the tank cannot move",
                             entity().path());
    }
    platform::Camera* camera = platform::Camera::main(world());
    mainCamera = camera;
    mainCameraTransform = camera ? &camera->entity() : nullptr;
    // Must be settled before the offset below, which is measured from this entity.
    if (!character) character = &entity();
    if (camera)
        initOffsetToPlayer = camera->transform().position() - character->transform().position();
}

void TankMoveController::start() {
    variableJoystick = platform::Joystick::find(world());
    if (!variableJoystick)
        platform::Log::error("TankMoveController on '{}': no joystick on an entity tagged '{}'; "
                             "the tank stands still",
                             entity().path(), platform::Joystick::kTag);
    const float yaw = mainCameraTransform ? mainCameraTransform->transform().eulerAngles().y : 0.0f;
    screenMovementSpace = platform::StableMath::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    screenMovementForward = screenMovementSpace * glm::vec3(0, 0, 1);
    screenMovementRight = screenMovementSpace * glm::vec3(1, 0, 0);
}

void TankMoveController::fixedUpdate() {
    const platform::Joystick* stick = variableJoystick.get();
    // A missing joystick counts as a centred stick, so the height and the camera are still
    // updated.
    Drive(stick ? stick->value() : glm::vec2(0.0f));
}

void TankMoveController::Drive(glm::vec2 stick) {
    const glm::vec3 m = stick.x * screenMovementRight + stick.y * screenMovementForward;
    if (MovementMotor* mm = motor.get()) {
        mm->movementDirection = m;
        mm->facingDirection = m;
        // A full diagonal (1, 1) has length 1.41 and would drive faster than straight ahead.
        // Shorter inputs keep their length, so half a deflection gives half the speed.
        if (glm::dot(m, m) > 1.0f) mm->movementDirection = glm::normalize(m);
    }

    platform::Entity* tank = character.get();
    if (!tank) return;
    glm::vec3 p = tank->transform().position();
    p.y = kDrivingHeight;
    tank->transform().setPosition(p);

    platform::Entity* camera = mainCameraTransform.get();
    if (!camera) return;
    // The bounds apply to the followed point, before offset and look-ahead: a tank at x = 80 is
    // followed as 77, and the lead is added to that.
    const glm::vec3 followed(glm::clamp(p.x, kCameraMinX, kCameraMaxX), p.y,
                             glm::clamp(p.z, kCameraMinZ, kCameraMaxZ));
    const glm::vec3 target = followed + initOffsetToPlayer + m * cameraPreview;
    camera->transform().setPosition(SmoothDamp(camera->transform().position(), target,
                                               cameraVelocity, cameraSmoothing,
                                               world().time().deltaTime()));
}

TANK_REGISTER_COMPONENT(TankMoveController)
