#include "player/PlayerControl.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

void PlayerControl::start() {
    walk = speed;
    characterController = getComponent<platform::CharacterController>();
}

void PlayerControl::update() {
    const platform::Input& input = world().service<platform::Input>();
    const float vertical = input.getAxis("Vertical");
    const float horizontal = input.getAxis("Horizontal");
    speed = input.getKeyDown(platform::Key::LeftShift) ? speed * run : walk;

    platform::CharacterController* mover = characterController.get();
    const platform::Transform& t = transform();
    dir = t.forward() * vertical + t.right() * horizontal;
    if (mover) mover->move(dir * speed * world().time().deltaTime());

    rayOrigin = t.position() + t.forward() * kGroundProbeAhead;
    ray = platform::Ray{rayOrigin, glm::vec3(0, -1, 0)};
    // Without a hit the ground counts as the world origin, so the mover drops to height 0.
    // (The engine has no debug lines to draw the probe with.)
    glm::vec3 ground(0.0f);
    if (const auto hit =
            world().service<platform::PhysicsWorld>().raycast(ray.origin, ray.direction))
        ground = hit->point;
    dirY = glm::vec3(0.0f, ground.y - t.position().y, 0.0f);
    if (mover) mover->move(dirY);
}

TANK_REGISTER_COMPONENT(PlayerControl)
