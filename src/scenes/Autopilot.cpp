#include "scenes/Autopilot.h"

#include "battle/ObjectBuffer.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "player/PlayerManager.h"
#include "player/TankMoveController.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kEnemyWeight = 3.0f;
constexpr float kBombWeight = 6.0f;
constexpr float kPickupWeight = 1.0f;
constexpr float kAreaWeight = 4.0f;
constexpr float kAreaSoftness = 5.0f; // world units over which the area push grows to full
constexpr float kDeadBand = 0.1f;     // sums shorter than this leave the stick at rest
constexpr float kCircleWeight = 1.5f;
// Circling only part of the time: a tank that always circles a lone unit at a steady rate keeps
// its turret lagging behind the aim by more than the unit is wide, and the unit, firing at where
// the tank was, misses it too. In the pauses the tank backs straight off and its turret settles.
constexpr double kCirclePeriod = 6.0;  // seconds of game time
constexpr double kCircleSeconds = 4.0; // at the start of each period
// The middle of the area kept to; the tank circles it anticlockwise seen from above.
constexpr glm::vec2 kFieldCentre{0.0f, (Autopilot::kAreaMinZ + Autopilot::kAreaMaxZ) * 0.5f};

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

// A push away from `from`, growing linearly from 0 at radius to weight at the centre.
glm::vec2 repel(glm::vec2 tank, glm::vec2 from, float radius, float weight) {
    const glm::vec2 d = tank - from;
    const float distance = glm::length(d);
    if (radius <= 0.0f || distance >= radius) return glm::vec2(0.0f);
    // Standing on it: any fixed way out will do.
    const glm::vec2 away = distance > 1e-4f ? d / distance : glm::vec2(0.0f, -1.0f);
    return away * (weight * (radius - distance) / radius);
}

float inward(float value, float lo, float hi) {
    if (value > hi) return -glm::min((value - hi) / kAreaSoftness, 1.0f);
    if (value < lo) return glm::min((lo - value) / kAreaSoftness, 1.0f);
    return 0.0f;
}

bool inUse(const platform::Ref<platform::Entity>& ref) {
    const platform::Entity* e = ref.get();
    return e && e->activeInHierarchy();
}

} // namespace

glm::vec3 Autopilot::Steer(const glm::vec3& tankPosition) const {
    const glm::vec2 tank = flat(tankPosition);
    glm::vec2 flee(0.0f);
    for (const platform::Ref<NPC>& slot : NPCManager::SceneNpc) {
        const NPC* npc = slot.get();
        if (!npc || !npc->entity().activeInHierarchy()) continue;
        flee += repel(tank, flat(npc->transform().position()), npc->stopDistance + keepOutMargin,
                      kEnemyWeight);
    }
    // However many units press, the area's edge pushes harder, so the tank slides along it.
    const float fleeLength = glm::length(flee);
    glm::vec2 sum = fleeLength > kEnemyWeight ? flee * (kEnemyWeight / fleeLength) : flee;

    if (const ObjectBuffer* pools = ObjectBuffer::objectBuffer.get()) {
        const auto& buffer = pools->buffer;
        if (static_cast<std::size_t>(kEnemyBombPool) < buffer.size())
            for (const auto& bomb : buffer[kEnemyBombPool].objects)
                if (inUse(bomb))
                    sum += repel(tank, flat(bomb->transform().position()), bombAvoidRadius,
                                 kBombWeight);

        float nearest = std::numeric_limits<float>::max();
        glm::vec2 towards(0.0f);
        for (int pool : kPickupPools) {
            if (!collectPickups || static_cast<std::size_t>(pool) >= buffer.size()) continue;
            for (const auto& pickup : buffer[static_cast<std::size_t>(pool)].objects) {
                if (!inUse(pickup)) continue;
                const glm::vec2 d = flat(pickup->transform().position()) - tank;
                const float distance = glm::length(d);
                if (distance < nearest && distance > 1e-4f) {
                    nearest = distance;
                    towards = d / distance;
                }
            }
        }
        sum += towards * kPickupWeight;
    }

    sum += kAreaWeight *
           glm::vec2(inward(tank.x, -kAreaMaxX, kAreaMaxX), inward(tank.y, kAreaMinZ, kAreaMaxZ));

    // Under pressure it also circles the field's middle, so units and the edge never pin it.
    if (fleeLength >= kDeadBand && std::fmod(world().time().time, kCirclePeriod) < kCircleSeconds) {
        const glm::vec2 out = tank - kFieldCentre;
        const float r = glm::length(out);
        sum += kCircleWeight * (r > 1e-4f ? glm::vec2(-out.y, out.x) / r : glm::vec2(1, 0));
    }

    const float length = glm::length(sum);
    if (length < kDeadBand) return glm::vec3(0.0f);
    return glm::vec3(sum.x / length, 0.0f, sum.y / length);
}

platform::Joystick* Autopilot::joystick() {
    if (!joystick_) joystick_ = platform::Joystick::find(world());
    return joystick_.get();
}

void Autopilot::update() {
    platform::Joystick* stick = joystick();
    if (!stick) return;
    const platform::Entity* tank = PlayerManager::playerTransform.get();
    if (!tank || !tank->activeInHierarchy()) {
        stick->setExternalValue(glm::vec2(0.0f));
        return;
    }
    const glm::vec3 direction = Steer(tank->transform().position());
    // The stick's axes as the tank's controller reads them: its camera-relative right and
    // forward (world x and z without a controller).
    glm::vec3 right(1, 0, 0);
    glm::vec3 forward(0, 0, 1);
    if (const auto* controller = tank->getComponent<TankMoveController>()) {
        right = controller->screenMovementRight;
        forward = controller->screenMovementForward;
    }
    stick->setExternalValue({glm::dot(direction, right), glm::dot(direction, forward)});
}

void Autopilot::onDisable() {
    if (platform::Joystick* stick = joystick_.get()) stick->clearExternalValue();
}

TANK_REGISTER_COMPONENT(Autopilot)
