#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <array>

namespace platform {
class Joystick;
}

// Plays the tank for headless runs by steering the on-screen joystick (the entity tagged
// "MoveBar") and nothing else. Each frame it adds up, on the ground plane: a push away from
// every enemy unit whose stopping range (plus a margin) holds the tank, with a turn around the
// middle of the field while any does (for 4 s of every 6 s of game time, so the turret can
// settle on a lone unit in between); a stronger push away from nearby enemy bombs; a pull
// towards the nearest pickup; and a push back inside the area the camera follows that the
// units together never outweigh. The stick goes fully in the direction of the sum.
// Deterministic.
class Autopilot : public platform::Component {
    TANK_COMPONENT(Autopilot)
public:
    template <class V>
    void describe(V& v) {
        v("keepOutMargin", keepOutMargin);
        v("bombAvoidRadius", bombAvoidRadius);
        v("collectPickups", collectPickups);
    }

    // Pools of the pickups it collects (coins, repair boxes, the four power-ups) and of the
    // enemy bomb it avoids.
    static constexpr std::array<int, 6> kPickupPools{8, 9, 20, 21, 22, 23};
    static constexpr int kEnemyBombPool = 11;
    // The area it keeps the tank in, a little inside the camera's follow bounds.
    static constexpr float kAreaMaxX = 70.0f;
    static constexpr float kAreaMinZ = -55.0f;
    static constexpr float kAreaMaxZ = 33.0f;

    // The world direction (on the ground plane, length 0 or 1) for a tank at this position.
    glm::vec3 Steer(const glm::vec3& tank) const;

    void update() override;
    void onDisable() override;

    float keepOutMargin = 5.0f;   // world units beyond each unit's stopDistance
    float bombAvoidRadius = 8.0f; // world units
    bool collectPickups = true;

private:
    platform::Joystick* joystick();

    platform::Ref<platform::Joystick> joystick_;
};
