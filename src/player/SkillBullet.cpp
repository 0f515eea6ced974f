#include "player/SkillBullet.h"

#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/StableMath.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

namespace {
void cloneAt(const platform::Ref<platform::Entity>& effect, const glm::vec3& at,
             const glm::quat& rotation) {
    if (const platform::Entity* proto = effect.get())
        proto->world().instantiate(*proto, at, rotation);
}
} // namespace

void SkillBullet::onEnable() {
    // Forward (+z) turned to point straight down.
    transform().setRotation(
        platform::StableMath::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
}

// A reused bomb must not chase the target of its previous flight, so the spawner assigns a target
// after taking the bomb from the pool.
void SkillBullet::onDisable() { target = {}; }

void SkillBullet::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    platform::Transform& t = transform();
    if (const platform::Entity* aim = target.get()) t.lookAt(aim->transform().position());
    t.translate(t.forward() * (kSpeed * world().time().deltaTime()));
    if (t.position().y < 0.0f) {
        // Position and rotation are copied before the bomb is handed back, so the blast does not
        // depend on what happens to it there.
        const glm::vec3 at = t.position();
        const glm::quat rot = t.rotation();
        ObjectBuffer::DestroyBufferObject(&entity());
        cloneAt(Explosion, at + glm::vec3(0.0f, kGroundBlastUp, 0.0f), rot);
    }
}

void SkillBullet::onTriggerEnter(platform::Collider& other) {
    // Contacts reported once the bomb is inactive are dropped, so they cause neither a second
    // blast nor more damage.
    if (!entity().activeInHierarchy() || !other.entity().compareTag("Enemy")) return;
    const glm::vec3 at = transform().position();
    const glm::quat rot = transform().rotation();
    ObjectBuffer::DestroyBufferObject(&entity());
    cloneAt(Explosion, at, rot);
    other.entity().sendMessage("ApplyPlayDamage", kDamage);
}

TANK_REGISTER_COMPONENT(SkillBullet)
