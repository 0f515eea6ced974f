#include "player/Bullet.h"

#include "audio/BKMusic.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/NPCManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerManager.h"
#include "player/ProjectileUtil.h"
#include "progress/UserData.h"

#include <array>
#include <cmath>

using platform::Entity;
using platform::Log;

std::span<const std::string_view> enumNames(Bullet::MoveWay) {
    static constexpr std::array<std::string_view, 3> names{"line", "lookAtPlayer", "lookAtEnemy"};
    return names;
}

float Bullet::PlayerDamage() {
    const PlayerAttribute& a = UserData::Instance().player_attribute;
    const float w = a.baseWeapons + a.weapons;
    // With a base of 20 and an upgrade of 5 this gives 25, or 50 while the power-up time is above
    // zero.
    return OldUIManager::firePowerProp > 0.0f ? w * 2.0f : w;
}

// Halves round away from zero, so 12.5 becomes 13.
int Bullet::ToWholeDamage(float damage) { return static_cast<int>(std::lround(damage)); }

void Bullet::SetAtlasCell(platform::MeshRenderer& renderer, int index) {
    platform::Material& m = renderer.material();
    m.setMainTextureScale({0.25f, 0.125f});
    // The vertical offset counts from the bottom of the texture, hence the subtraction from 1.
    // Index 5 is column 1, row 1, which gives the offset (0.25, 0.75).
    m.setMainTextureOffset({0.25f * static_cast<float>(index % 4),
                            1.0f - 0.125f - 0.125f * static_cast<float>(index / 4)});
}

bool Bullet::OutOfBounds(const glm::vec3& p) {
    // Height is not checked, and a shot exactly on a limit is still inside.
    return p.z < kMinZ || p.z > kMaxZ || p.x < kMinX || p.x > kMaxX;
}

// On waking, which for a pooled shot is when the pool is filled at battle start: its own
// material is copied then, not inside the frame that first fires it.
void Bullet::awake() {
    if (!myRender) myRender = entity().getComponentInChildren<platform::MeshRenderer>(true);
    if (platform::MeshRenderer* r = myRender.get()) SetAtlasCell(*r, Index);
}

void Bullet::onEnable() { _destroyTime = world().time().time + destroyTime; }

void Bullet::update() {
    // Tested before the game state, so enemy shots are cleared even when the battle is not
    // running.
    if (!isPlayer && NPCManager::destroyNPCBullet) {
        expire();
        return;
    }
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    platform::Transform& t = transform();
    const float dt = world().time().deltaTime();
    const Entity* target = nullptr;
    if (way == MoveWay::lookAtPlayer) target = PlayerManager::playerTransform.get();
    if (way == MoveWay::lookAtEnemy) target = PlayerManager::playerTarget.get();
    // Without a target a homing shot flies straight on. At a step of 0.02 s the turn factor is
    // 0.04.
    if (target)
        t.setRotation(projectile::TurnTowards(t.rotation(), t.position(),
                                              target->transform().position(), kTurnRate * dt));
    t.translate(t.forward() * (speed * dt));
    if (OutOfBounds(t.position()) || world().time().time > _destroyTime) expire();
}

void Bullet::expire() {
    projectile::CloneEffect(selfDestruction, transform());
    ObjectBuffer::DestroyBufferObject(&entity());
}

void Bullet::onTriggerEnter(platform::Collider& other) {
    if (!entity().activeInHierarchy()) return; // already handed back this frame
    Entity& hit = other.entity();
    if (isPlayer && hit.compareTag("Enemy")) {
        Log::debug("播放子弹命中敌人音效");
        BKMusic::Play("Sounds/Hit");
        projectile::CloneEffect(spark, transform());
        // Read at the moment of impact, so a power-up that starts or ends during the flight
        // decides the damage.
        _currentDamage = PlayerDamage();
        Log::debug("玩家伤害: {}", _currentDamage);
        // An invincible boss still shows the spark and uses up the shot, but gets no damage
        // message.
        if (!OldUIManager::bossInvincible)
            hit.sendMessage("ApplyPlayDamage", ToWholeDamage(_currentDamage));
        ObjectBuffer::DestroyBufferObject(&entity());
    } else if (!isPlayer && hit.compareTag("PC")) {
        ObjectBuffer::DestroyBufferObject(&entity());
        projectile::CloneEffect(spark, transform());
        const PlayerAttribute& a = UserData::Instance().player_attribute;
        const float armour = a.baseArmor + a.armor;
        Log::debug("玩家护甲: {}", armour);
        PlayerManager::ApplyNPCDamage(_currentDamage - armour);
    }
}

TANK_REGISTER_COMPONENT(Bullet)
