#include "enemies/NPC.h"

#include "audio/BKMusic.h"
#include "battle/BattleTally.h"
#include "battle/NpcPropConfig.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "battle/SceneUnits.h"
#include "enemies/BulletFlower.h"
#include "enemies/MaterialFlash.h"
#include "enemies/MuzzleFlashAnimate.h"
#include "enemies/NPCAI.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StableMath.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "player/Bullet.h"
#include "player/PlayerManager.h"
#include "player/ProjectileUtil.h"
#include "progress/UserData.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>

using platform::Entity;

namespace {

// Explosions and remains lie flat: turned -90 degrees about x.
glm::quat flat() {
    return platform::StableMath::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
}

// The clone keeps the template's own rotation; an unset template simply gives no effect.
void cloneEffect(const platform::Ref<Entity>& effect, const glm::vec3& at) {
    if (const Entity* proto = effect.get())
        proto->world().instantiate(*proto, at, proto->transform().rotation());
}

float armour() {
    const PlayerAttribute& a = UserData::Instance().player_attribute;
    return a.baseArmor + a.armor;
}

} // namespace

bool NPC::soundOn() { return UserData::Instance().user_setting.sound_volume > 0.0f; }

void NPC::InitData(int index_, int npc_id_, float blood, float damage_, int boss_) {
    index = index_;
    npc_id = npc_id_;
    damage = damage_;
    boss = boss_;
    maxHealth = blood;
    _currentHealth = blood;
    // A pooled unit left its emitter enabled and its last distance behind in its previous
    // life; it stays idle until its own first check finds the tank within gun range.
    npcDis = kUnmeasured;
    if (BulletFlower* gun = bulletFlower.get()) gun->setEnabled(false);
    // The unit was enabled by its pool before its kind was known here: the first bomb's delay
    // counts from now, whatever kind the template named.
    if (npc_id == kBombLayer) bombTime = world().time().time + kFirstBombDelay;
}

void NPC::onEnable() {
    if (!flash) flash = getComponent<MaterialFlash>();
    fuse_ = getComponent<platform::AudioSource>();
    _currentHealth = maxHealth;
    // A pooled unit reused within a second of its death must not inherit the blast of its
    // previous life.
    cancelInvoke("TNTExplodeWait");
    cancelInvoke("TNTExplode");
    // The first check is due without delay, so npcDis does not stay at an old value for half a
    // second.
    invokeRepeating("DistanceAndPlayer", 0.0f, kDistanceCheckSeconds,
                    [this] { DistanceAndPlayer(); });
    // Clearing the latches lets a reused TNT unit prime again and a reused boss start its fly clip
    // again.
    _once.fill(false);
    if (npc_id == kBombLayer) bombTime = world().time().time + kFirstBombDelay;
    if (npc_id == kTnt)
        if (platform::Animation* anim = mAnima.get()) anim->play("walk");
    if (MaterialFlash* f = flash.get()) f->ChangeColor(0);
}

void NPC::onDisable() {
    cancelInvoke("DistanceAndPlayer");
    if (npc_id != 0 && index != -1) SceneUnits::RemoveSceneNpc(index);
    if (npc_id == kTnt)
        if (platform::AudioSource* s = fuse_.get()) s->setLoop(false);
}

// Without a tank npcDis keeps its last value. The boss branch returns before the steering mode is
// touched, since bossFrame moves that unit itself.
void NPC::DistanceAndPlayer() {
    const Entity* tank = PlayerManager::playerTransform.get();
    if (!tank) return;
    npcDis = glm::distance(transform().position(), tank->transform().position());
    const bool arrived = npcDis <= stopDistance;
    if (boss == 1) {
        chooseBossState();
        return;
    }
    if (npc_id == kTnt) {
        platform::AudioSource* fuse = fuse_.get();
        if (!_once[0]) {
            if (arrived) {
                // Priming is one-way: once the latch is set, the countdown goes on even if the
                // tank drives off.
                _once[0] = true;
                if (platform::Animation* anim = mAnima.get()) anim->play("stop");
                if (fuse && soundOn()) {
                    fuse->setLoop(true);
                    BKMusic::PlayOwned(*fuse);
                }
                invoke("TNTExplodeWait", kTntStepSeconds, [this] { TNTExplodeWait(); });
                return;
            }
            if (NPCAI* ai = npcAI.get()) ai->npcMovement = "FM";
        }
        if (!arrived && fuse && soundOn()) {
            fuse->stop();
            BKMusic::PlayOwned(*fuse);
        }
        return;
    }
    // ChangeDirection never picks "FM" itself and leaves the mode alone when no sensor flag is
    // set. This write, repeated every half second, is what ends a detour or a stop and sends the
    // unit back towards the tank.
    if (!arrived)
        if (NPCAI* ai = npcAI.get()) ai->npcMovement = "FM";
}

void NPC::TNTExplodeWait() {
    if (platform::Animation* anim = mAnima.get()) anim->play("explode");
    // A unit put away between the two steps must not go on to blow up, so the second step is
    // scheduled only for an active entity.
    if (entity().activeInHierarchy())
        invoke("TNTExplode", kTntStepSeconds, [this] { TNTExplode(); });
}

void NPC::TNTExplode() {
    const glm::vec3 at = transform().position();
    // The blast comes two steps of 0.5 s after priming and uses the distance of the last check.
    // With the default stopDistance of 30, a unit primed at 25 units hurts the tank only if a
    // later check has found it within 20.
    if (npcDis <= kBlastRange) PlayerManager::ApplyNPCDamage(damage - armour());
    cloneEffect(tntExplode, at + glm::vec3(0.0f, kEffectHeight, 0.0f));
    ChangeUnitsNum();
    ObjectBuffer::DestroyBufferObject(&entity());
    ObjectBuffer::InstantiateObject(kExplosionPool, at, flat());
    ObjectBuffer::InstantiateObject(kRemainsPool, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool NPC::onMessage(std::string_view name, const platform::MessageArg& arg) {
    if (name != "ApplyPlayDamage") return false;
    ApplyPlayDamage(arg.asInt());
    return true;
}

void NPC::ApplyPlayDamage(int amount) {
    // The raised value is also what die receives: an amount of 0 costs 1 health and is passed on
    // as 1.
    const int hit = std::max(amount, 1);
    _currentHealth -= static_cast<float>(hit);
    if (MaterialFlash* f = flash.get()) f->Flash();
    if (_currentHealth > 0.0f) return;
    die(hit);
}

void NPC::die(int hit) {
    // Copied before the entity goes back to its pool, because the explosion and the remains are
    // placed after that.
    const glm::vec3 at = transform().position();
    // A TNT unit shot dead near the tank passes on the killing hit less armour, so a hit of 50
    // against armour 12 deals 38. TNTExplode uses the damage field instead.
    if (npc_id == kTnt && npcDis <= kBlastRange)
        PlayerManager::ApplyNPCDamage(static_cast<float>(hit) - armour());
    ChangeUnitsNum();
    cloneEffect(explosions, at + glm::vec3(0.0f, kEffectHeight, 0.0f));
    InitProp();
    ObjectBuffer::DestroyBufferObject(&entity());
    ObjectBuffer::InstantiateObject(kExplosionPool, at, flat());
    // The upper bound is exclusive, so the draw is 0 or 1 and the pool 28 or 29.
    const int remains = platform::Random::range(0, 2) == 0 ? kRemainsPool : kRemainsPool + 1;
    ObjectBuffer::InstantiateObject(remains, at, flat());
}

void NPC::ChangeUnitsNum() {
    if (!entity().activeInHierarchy()) return;
    --SceneUnits::currentSceneNpcSum;
    --SceneUnits::leftNpcNum[npc_id];
    BattleTally::Kill();
}

void NPC::InitProp() {
    const std::shared_ptr<const Prop> prop = NpcPropConfig::Instance().RandomNpcProp(npc_id);
    // No prop means that this unit drops nothing.
    if (!prop) return;
    const int pool = PropIdToObjectBufferId(prop->prop_id);
    const glm::vec3 at = transform().position();
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // A single prop lands exactly where the unit stood; several are scattered around it, and a
    // count of 0 or less places none.
    if (prop->num == 1) {
        ObjectBuffer::InstantiateObject(pool, at, none);
        return;
    }
    for (int i = 0; i < prop->num; ++i) {
        // Whole-number offsets from -5 to 4 on each ground axis, drawn independently.
        const int a = platform::Random::range(-5, 5);
        const int b = platform::Random::range(-5, 5);
        ObjectBuffer::InstantiateObject(
            pool, at + glm::vec3(static_cast<float>(a), 0.0f, static_cast<float>(b)), none);
    }
}

int NPC::PropIdToObjectBufferId(int prop_id) {
    return ObjectBuffer::PropIdToObjectBufferId(prop_id);
}

void NPC::ShowDirection() {
    // Without a main camera there is nothing to project with, so the unit counts as off screen.
    const platform::Camera* camera = platform::Camera::main(world());
    if (!camera) {
        inScreen = false;
        return;
    }
    const glm::vec3 p = camera->worldToScreenPoint(transform().position());
    const auto& screen = world().service<platform::RenderSettings>();
    inScreen = p.x > 0.0f && p.x < static_cast<float>(screen.screenWidth()) && p.y > 0.0f &&
               p.y < static_cast<float>(screen.screenHeight());
}

void NPC::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) {
        if (npc_id == kTnt)
            if (platform::AudioSource* s = fuse_.get(); s && s->isPlaying()) s->pause();
        // The emitter is switched off in each frame outside the run state. An ordinary unit within
        // gun range gets it back in the first running frame.
        if (BulletFlower* gun = bulletFlower.get()) gun->setEnabled(false);
        return;
    }
    ShowDirection();
    if (boss == 1) {
        bossFrame();
        return;
    }
    if (boss != 0) return; // neither gun patterns nor boss behaviour
    if (npcDis > kGunRange) return;
    if (BulletFlower* gun = bulletFlower.get()) gun->setEnabled(true);
    // Missed bombs are not made up. If the time passes while the tank is out of range, one bomb is
    // laid as soon as it is back within 50 units, and the next is due 30 s after that one.
    if (npc_id == kBombLayer && world().time().time > bombTime) {
        bombTime = world().time().time + kBombInterval;
        ObjectBuffer::InstantiateObject(kBombPool, transform().position(), transform().rotation());
    }
}

// Latch 0 marks the fly clip as started for this entry into Fly; latch 1 keeps a boss that
// the tank has left firing until its attack clip ends.
void NPC::chooseBossState() {
    // With the default stopDistance of 30, a boss shoots at 25 units, walks at 35 and flies at 60.
    if (npcDis <= stopDistance) {
        _once[1] = false;
        _once[0] = false;
        bossState = BossState::Shoot;
        return;
    }
    _once[1] = true;
    // While the attack clip plays, the state stays as it was, so a shooting boss finishes the clip
    // before it sets off after the tank.
    if (const platform::Animation* anim = mAnima.get(); anim && anim->isPlaying("attack")) return;
    if (npcDis <= kFlyDistance) {
        _once[0] = false;
        bossState = BossState::Move;
    } else {
        bossState = BossState::Fly;
    }
}

void NPC::bossFrame() {
    if (!PlayerManager::playerTransform) return;
    platform::Animation* anim = mAnima.get();
    const float dt = world().time().deltaTime();
    platform::Transform& t = transform();
    switch (bossState) {
    case BossState::Shoot:
        // The state changes only at a distance check, so the attack clip can end up to half a
        // second before the boss leaves Shoot. The latch covers that gap: the guns keep firing and
        // the clip is not started again.
        if ((anim && anim->isPlaying("attack")) || _once[1]) {
            showMuzzles(true);
            Shoot1();
            Shoot2();
        } else if (anim) {
            anim->play("attack");
        }
        turnToTank(kStandTurnRate);
        break;
    case BossState::Move:
        showMuzzles(false);
        if (anim && !anim->isPlaying("walk")) anim->play("walk");
        Shoot3();
        turnToTank(kWalkTurnRate);
        // The step follows the turn and so uses the new heading; at 10 units per second a frame of
        // 0.02 s moves the boss 0.2 units.
        t.setPosition(t.position() + t.forward() * (kWalkSpeed * dt));
        break;
    case BossState::Fly:
        showMuzzles(false);
        // The latch stops a fly clip that has ended from being restarted in each frame of the same
        // flight.
        if (anim && !anim->isPlaying("fly") && !_once[0]) {
            _once[0] = true;
            anim->play("fly");
        }
        if (npcDis <= kFlyFireDistance) Shoot3();
        turnToTank(kStandTurnRate);
        t.setPosition(t.position() + t.forward() * (kFlySpeed * dt));
        break;
    case BossState::Dead:
        break;
    }
}

void NPC::turnToTank(float rate) {
    const Entity* tank = PlayerManager::playerTransform.get();
    if (!tank) return;
    platform::Transform& t = transform();
    // At rate 10 a frame of 0.02 s passes 0.2 as the share of the turn to make.
    t.setRotation(projectile::TurnTowards(t.rotation(), t.position(), tank->transform().position(),
                                          rate * world().time().deltaTime()));
}

// Switching fireRender is enough, because MuzzleFlashAnimate does its work only while that
// renderer is enabled. Entries past the second are ignored.
void NPC::showMuzzles(bool on) {
    for (std::size_t i = 0; i < 2 && i < muzzle.size(); ++i)
        if (MuzzleFlashAnimate* m = muzzle[i].get())
            if (auto* r = m->fireRender.get()) r->setEnabled(on);
}

void NPC::Shoot1() { fireGun(0, kShoot1, bulletPosL, bulletPosR, bulletIndex); }
void NPC::Shoot2() { fireGun(1, kShoot2, guidePosL, guidePosR, guideIndex); }
// Uses the same muzzles and guideIndex as Shoot2 but its own clock in fireTime[2], so a boss that
// starts walking goes on with the next muzzle pair.
void NPC::Shoot3() { fireGun(2, kShoot3, guidePosL, guidePosR, guideIndex); }

// Called in each frame of a firing state; the gun's own clock decides whether a shot leaves. The
// left list sets the length of the cycle, and index belongs to the caller, so guns can share it.
void NPC::fireGun(std::size_t gun, const Gun& kind, const std::vector<platform::Ref<Entity>>& left,
                  const std::vector<platform::Ref<Entity>>& right, int& index) {
    const double now = world().time().time;
    if (now < fireTime[gun]) return;
    // The next shot is timed from now, not from when this one was due, so a late call causes no
    // burst. With cadence 0.2, a shot due at 10.00 but fired at 10.05 sets the next to 10.25.
    fireTime[gun] = now + kind.cadence;
    if (left.empty()) {
        // A boss template without this gun's muzzles: a data fault, said once.
        platform::Log::error("NPC '{}': boss gun {} has no muzzle points", entity().path(),
                             gun + 1);
        // The clock never reaches infinity, so the cadence check above returns on each later call
        // and the error is not repeated.
        fireTime[gun] = std::numeric_limits<double>::infinity();
        return;
    }
    if (index < 0 || index >= static_cast<int>(left.size())) index = 0;
    const auto i = static_cast<std::size_t>(index);
    for (const auto* side : {&left, &right}) {
        // The right list may be shorter than the left; for the missing pairs only the left side
        // fires.
        if (i >= side->size()) continue;
        const Entity* at = (*side)[i].get();
        if (!at) continue;
        const platform::Ref<Entity> shot = ObjectBuffer::InstantiateObject(
            kind.pool, at->transform().position(), at->transform().rotation());
        if (Bullet* b = shot ? shot->getComponent<Bullet>() : nullptr) b->setDamage(damage);
    }
    // With three left muzzles the index runs 0, 1, 2, 0. It advances even when a muzzle reference
    // is unset, so a gap costs one shot and does not block the gun.
    index = index < static_cast<int>(left.size()) - 1 ? index + 1 : 0;
}

TANK_REGISTER_COMPONENT(NPC)
