#include "enemies/BulletFlower.h"

#include "battle/ObjectBuffer.h"
#include "enemies/NPC.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StableMath.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/Bullet.h"
#include "player/PlayerManager.h"
#include "player/ProjectileUtil.h"

#include <glm/gtc/quaternion.hpp>

const Parameter* BulletFlower::current() {
    if (paraIndex >= 0 && paraIndex < static_cast<int>(parameter.size())) {
        // A valid index clears the flag, so a later bad one is logged again.
        reportedBadIndex_ = false;
        return &parameter[static_cast<std::size_t>(paraIndex)];
    }
    if (!reportedBadIndex_) {
        platform::Log::error("BulletFlower '{}': paraIndex {} names none of its {} pattern sets",
                             entity().path(), paraIndex, parameter.size());
        reportedBadIndex_ = true;
    }
    return nullptr;
}

void BulletFlower::start() {
    _target = PlayerManager::playerTransform;
    _thisObj = &entity();
}

void BulletFlower::onEnable() {
    if (!cycleRunning_) _isShoot = true;
}

// Disabling the component alone keeps the flag set, since the routine lives on and re-arms itself.
// For an inactive entity the flag must be cleared, or the next onEnable would arm nothing and the
// reused unit would never fire.
void BulletFlower::onDisable() {
    // Deactivating the entity (handing the unit back to its pool) ends the routine for good.
    if (!entity().activeInHierarchy()) cycleRunning_ = false;
}

void BulletFlower::update() {
    const Parameter* set = current();
    // Leaving here keeps _isShoot armed, so firing begins once paraIndex names a set.
    if (!set) return;
    if (_isShoot) {
        // Cleared before the routine starts, so that one arming gives one cycle and not one per
        // frame.
        _isShoot = false;
        if (set->fireType == Parameter::kSingleVolley)
            startRoutine(Shoot1());
        else if (set->fireType == Parameter::kBurst)
            startRoutine(Shoot2());
    }
    if (set->rotateType == Parameter::kAim)
        GunCarriageRotate1();
    else if (set->rotateType == Parameter::kSpin)
        GunCarriageRotate2();
}

void BulletFlower::GunCarriageRotate1() {
    const Parameter* set = current();
    if (!set) return;
    platform::Entity* carriage = set->gunCarriage.get();
    const platform::Entity* target = _target.get();
    if (!carriage || !target) return;
    platform::Transform& t = carriage->transform();
    t.setRotation(projectile::TurnTowards(t.rotation(), t.position(),
                                          target->transform().position(),
                                          kAimRate * world().time().deltaTime()));
}

void BulletFlower::GunCarriageRotate2() {
    const Parameter* set = current();
    if (!set) return;
    platform::Entity* carriage = set->gunCarriage.get();
    if (!carriage) return;
    platform::Transform& t = carriage->transform();
    const float degrees = set->gunRotateSpeed * world().time().deltaTime();
    t.setLocalRotation(t.localRotation() * platform::StableMath::angleAxis(
                                               glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void BulletFlower::volley() {
    const Parameter* set = current();
    if (!set) return;
    const NPC* unit = getComponent<NPC>();
    const float damage = unit ? unit->damage : 0.0f;
    for (const auto& muzzle : set->bulletPos) {
        // Checked again for each muzzle, so the volley stops if spawning a shot has switched this
        // unit off.
        if (!entity().activeInHierarchy()) return;
        const platform::Entity* at = muzzle.get();
        if (!at) continue;
        const platform::Ref<platform::Entity> shot = ObjectBuffer::InstantiateObject(
            set->bulletPool, at->transform().position(), at->transform().rotation());
        // The shot is already active at this point, so its enable hooks run before this damage is
        // set. A unit without an NPC component fires shots of damage 0.
        if (Bullet* b = shot ? shot->getComponent<Bullet>() : nullptr) b->setDamage(damage);
    }
}

// Every wait reads the set in use at that moment: a switch of paraIndex mid-cycle changes the
// remaining volleys and waits.
platform::Routine BulletFlower::Shoot1() {
    cycleRunning_ = true;
    const Parameter* set = current();
    co_await platform::waitSeconds(set ? set->fireTime : 0.0f);
    volley();
    set = current();
    co_await platform::waitSeconds(set ? set->intervalTime : 0.0f);
    cycleRunning_ = false;
    _isShoot = true;
}

platform::Routine BulletFlower::Shoot2() {
    cycleRunning_ = true;
    const Parameter* set = current();
    co_await platform::waitSeconds(set ? set->fireTime : 0.0f);
    // The set is fetched again after each wait, and an index that names none ends the burst. With
    // fireTime 1, shootNum 3, singleIntervalTime 0.2 and intervalTime 2, volleys come at about
    // 1.0, 1.2 and 1.4 s; the short wait also follows the last one, so the next cycle is armed at
    // about 3.6 s.
    for (int i = 0; (set = current()) && i < set->shootNum; ++i) {
        volley();
        set = current();
        co_await platform::waitSeconds(set ? set->singleIntervalTime : 0.0f);
    }
    set = current();
    co_await platform::waitSeconds(set ? set->intervalTime : 0.0f);
    cycleRunning_ = false;
    _isShoot = true;
}

TANK_REGISTER_COMPONENT(BulletFlower)
