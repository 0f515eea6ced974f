/*
 * Flies a bullet straight ahead until it touches an enemy, then hides its mesh and drives a
 * lightning chain from enemy to enemy. The mesh's enabled flag separates the two phases: update
 * moves the bullet while the mesh shows and waits on the current arc once it is hidden.
 * AddHitEnemy deals a link's damage, then GetEnemy picks the next target and spawns the Line to
 * it, whose moveOver flag brings control back to AddHitEnemy.
 */
#include "player/ElectricityBullet.h"

#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "player/Bullet.h"
#include "player/Line.h"
#include "player/ProjectileUtil.h"
#include "progress/UserData.h"

using platform::Entity;
using platform::Log;

// The loss is linear on the first link's damage, not compounded. With damage 3 and w 10 the base
// is 33, or 63 with firePower, so without it links 0 to 3 deal 33, 26.4, 19.8 and 13.2.
float ElectricityBullet::LinkDamage(float damage, float w, bool firePower, int hitNum) {
    const float base = firePower ? damage + 2.0f * damage * w : damage * (1.0f + w);
    return base * (1.0f - kLinkFalloff * static_cast<float>(hitNum));
}

// On waking (the pool's fill at battle start), so a first shot allocates nothing.
void ElectricityBullet::awake() {
    aroundEnemy.reserve(32);
    if (!myRender) myRender = entity().getComponentInChildren<platform::MeshRenderer>(true);
    if (platform::MeshRenderer* r = myRender.get()) Bullet::SetAtlasCell(*r, Index);
}

// Resets what the last flight left behind, as the bullet is pooled. HitEnemy may keep old entries
// because CheckEnemy reads only the first hitNum of them.
void ElectricityBullet::onEnable() {
    _destroyTime = world().time().time + kLifetime;
    if (platform::MeshRenderer* m = bulletMesh.get()) m->setEnabled(true);
    hitNum = 0;
    line = {};
    currentEnemy = {};
}

void ElectricityBullet::handBack() { ObjectBuffer::DestroyBufferObject(&entity()); }

void ElectricityBullet::update() {
    const platform::MeshRenderer* mesh = bulletMesh.get();
    const bool flying = !mesh || mesh->enabled();
    if (flying) {
        platform::Transform& t = transform();
        t.translate(t.forward() * (kSpeed * world().time().deltaTime()));
        if (Bullet::OutOfBounds(t.position()) || world().time().time > _destroyTime) {
            projectile::CloneEffect(selfDestruction, t);
            handBack();
        }
        return;
    }
    // The chain runs: the next link lands when its arc's tip reaches the enemy.
    Entity* next = currentEnemy.get();
    const Line* arc = line.get();
    if (!next || !next->activeInHierarchy() || !arc || world().time().time > _destroyTime) {
        handBack();
        return;
    }
    if (arc->moveOver) {
        // Cleared before the call, because AddHitEnemy may set the next target through GetEnemy
        // and clearing afterwards would lose it.
        currentEnemy = {};
        AddHitEnemy(*next);
    }
}

void ElectricityBullet::onTriggerEnter(platform::Collider& other) {
    platform::MeshRenderer* mesh = bulletMesh.get();
    if (!entity().activeInHierarchy() || (mesh && !mesh->enabled())) return;
    if (!other.entity().compareTag("Enemy")) return;
    // Hiding the mesh ends the flight and makes the guard above ignore later contacts, so one
    // flight starts one chain.
    if (mesh) mesh->setEnabled(false);
    AddHitEnemy(other.entity()); // the first hit is the chain's first link
}

void ElectricityBullet::AddHitEnemy(Entity& obj) {
    if (hitNum >= 0 && hitNum < static_cast<int>(HitEnemy.size()))
        HitEnemy[static_cast<std::size_t>(hitNum)] = &obj;
    preEnemy = &obj;
    world().service<platform::PhysicsWorld>().overlapSphere(obj.transform().position(), range,
                                                            kEnemyMask, aroundEnemy);
    Log::debug("electricityBullet AddHitEnemy ");
    const PlayerAttribute& a = UserData::Instance().player_attribute;
    _currentDamage =
        LinkDamage(damage, a.baseWeapons + a.weapons, OldUIManager::firePowerProp > 0.0f, hitNum);
    Log::debug("玩家伤害: {}", _currentDamage);
    obj.sendMessage("ApplyPlayDamage", Bullet::ToWholeDamage(_currentDamage));
    // Counted before GetEnemy, so that CheckEnemy's range already includes the enemy just hit.
    ++hitNum;
    if (hitNum >= kMaxLinks) {
        hitNum = kMaxLinks;
        aroundEnemy.clear();
        handBack(); // no arc past the last link: it could never land
        return;
    }
    GetEnemy();
    aroundEnemy.clear();
}

// Takes the first enemy in the overlap's order that is not hit yet, which need not be the nearest.
// With no candidate or no usable template the bullet goes back to the pool.
void ElectricityBullet::GetEnemy() {
    for (platform::Collider* c : aroundEnemy) {
        if (!c || !CheckEnemy(c->entity())) continue;
        const Entity* proto = lineTemplate.get();
        const Entity* from = preEnemy.get();
        if (!proto || !from) break;
        // The arc sits at the origin without rotation because Line writes world positions into its
        // mesh.
        Entity& arcEntity = world().instantiate(*proto, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        Line* arc = arcEntity.getComponent<Line>();
        if (!arc) {
            Log::error("ElectricityBullet on '{}': lineTemplate '{}' has no Line", entity().name(),
                       proto->name());
            world().destroy(arcEntity);
            break;
        }
        arc->point = {preEnemy, platform::Ref<Entity>(&c->entity())};
        line = arc;
        currentEnemy = &c->entity();
        return;
    }
    handBack();
}

bool ElectricityBullet::CheckEnemy(const Entity& obj) const {
    for (int i = 0; i < hitNum && i < static_cast<int>(HitEnemy.size()); ++i)
        if (HitEnemy[static_cast<std::size_t>(i)].get() == &obj) return false;
    return true;
}

TANK_REGISTER_COMPONENT(ElectricityBullet)
