#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class Camera;
class Joystick;
} // namespace platform
class MovementMotor;

// Turns the on-screen joystick (the entity tagged "MoveBar") into the motor's directions,
// relative to the camera's heading at start, pins the tank to its driving height and makes the
// main camera follow the tank with a look-ahead. Runs every physics step, whatever the battle
// state.
class TankMoveController : public platform::Component {
    TANK_COMPONENT(TankMoveController)
public:
    static constexpr float kDrivingHeight = 0.5f;
    // The camera follows the tank only within these world bounds.
    static constexpr float kCameraMinX = -77.0f;
    static constexpr float kCameraMaxX = 77.0f;
    static constexpr float kCameraMinZ = -60.0f;
    static constexpr float kCameraMaxZ = 38.0f;

    template <class V>
    void describe(V& v) {
        v("motor", motor);
        v("character", character);
        v("cameraSmoothing", cameraSmoothing);
        v("cameraPreview", cameraPreview);
    }

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    // One physics step for a stick value (each axis -1..1, horizontal then vertical).
    void Drive(glm::vec2 stick);

    platform::Ref<MovementMotor> motor;
    platform::Ref<platform::Entity> character; // the tank; this entity when not set
    float cameraSmoothing = 0.01f;             // seconds
    float cameraPreview = 2.0f; // world units of camera lead per unit of stick deflection
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<platform::Entity> mainCameraTransform;
    glm::vec3 cameraVelocity{0.0f};            // units per second, carried between steps
    glm::vec3 initOffsetToPlayer{0.0f};        // camera minus tank position at creation
    glm::quat screenMovementSpace{1, 0, 0, 0}; // the camera's yaw at start
    glm::vec3 screenMovementForward{0, 0, 1};
    glm::vec3 screenMovementRight{1, 0, 0};
    platform::Ref<platform::Joystick> variableJoystick;
};
