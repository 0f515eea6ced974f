#include "enemies/NPCAI.h"

#include "battle/OldUIManager.h"
#include "enemies/NPC.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StableMath.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "player/PlayerManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cassert>

using platform::Entity;

int NPCAI::SensorIndex(std::string_view name) {
    for (std::size_t i = 0; i < kSensorNames.size(); ++i)
        if (kSensorNames[i] == name) return static_cast<int>(i);
    return -1;
}

void NPCAI::ChangeDirection() {
    const NPC* unit = npc.get();
    if (unit && unit->npcDis <= unit->stopDistance) {
        npcMovement = "Stop";
        return;
    }
    const bool f = direction[Front], l = direction[Left], r = direction[Right];
    const bool lf = direction[LeftFront], rf = direction[RightFront];
    // With the front blocked, a side is open only if both its flags are clear, and left is tried
    // first. Front and leftfront give "RF"; front, left and right give "Stop".
    if (f) {
        if (!l && !lf)
            npcMovement = "LF";
        else if (!r && !rf)
            npcMovement = "RF";
        else
            npcMovement = "Stop";
        return;
    }
    // With the front clear, the unit turns away from the blocked side. The side flags outrank the
    // diagonal ones, and left wins if both sides are set.
    if (l)
        npcMovement = "RF";
    else if (r)
        npcMovement = "LF";
    else if (lf)
        npcMovement = "RF";
    else if (rf)
        npcMovement = "LF";
}

void NPCAI::ResetDirection() { direction.fill(false); }

void NPCAI::onEnable() {
    ResetDirection();
    invokeRepeating("ResetDirection", kResetSeconds, kResetSeconds, [this] { ResetDirection(); });
}

void NPCAI::onDisable() {
    cancelInvoke("ResetDirection");
    ResetDirection();
}

void NPCAI::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    NPC* unit = npc.get();
    assert(unit && "NPCAI needs the NPC it steers");
    if (!unit) return;
    ChangeDirection();

    glm::vec3 aim;
    if (npcMovement == "FM") {
        const Entity* tank = PlayerManager::playerTransform.get();
        if (!tank) return;
        aim = tank->transform().position();
    } else if (npcMovement == "LF" || npcMovement == "RF") {
        const std::size_t i = npcMovement == "LF" ? 0 : 1;
        const Entity* point = i < target.size() ? target[i].get() : nullptr;
        if (!point) return;
        aim = point->transform().position();
    } else {
        return;
    }

    platform::Transform& t = transform();
    const float dt = world().time().deltaTime();
    glm::vec3 toAim = aim - t.position();
    toAim.y = 0.0f;
    if (glm::dot(toAim, toAim) > 1e-8f) {
        const glm::quat heading = platform::lookRotation(glm::normalize(toAim));
        t.setRotation(
            platform::StableMath::slerp(t.rotation(), heading, std::min(kTurnRate * dt, 1.0f)));
    }
    t.translate(t.forward() * (unit->moveSpeed * dt));
}

void NPCAI::onTriggerEnter(platform::Collider& other) { setSensorFlag(other, true); }
void NPCAI::onTriggerExit(platform::Collider& other) { setSensorFlag(other, false); }

void NPCAI::setSensorFlag(platform::Collider& other, bool blocked) {
    const Entity& sensor = other.entity();
    const int i = SensorIndex(sensor.name());
    // Colliders whose entity has no sensor name are ignored here.
    if (i < 0) return;
    Entity* owner = sensor.parent();
    NPCAI* steering = owner ? owner->getComponent<NPCAI>() : nullptr;
    assert(steering && "a sensor must be a direct child of a steered unit");
    if (!steering) {
        platform::Log::error("sensor '{}' has no steered parent (NPCAI); flag ignored",
                             sensor.path());
        return;
    }
    steering->direction[static_cast<std::size_t>(i)] = blocked;
}

TANK_REGISTER_COMPONENT(NPCAI)
