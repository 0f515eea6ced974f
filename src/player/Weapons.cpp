#include "player/Weapons.h"

#include "audio/BKMusic.h"
#include "battle/MoneyPropConfig.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/MaterialFlash.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerManager.h"
#include "player/ProjectileUtil.h"
#include "player/SkillBullet.h"
#include "progress/UserData.h"

#include <glm/gtc/quaternion.hpp>

using platform::Log;

namespace {

const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

void show(const platform::Ref<platform::MeshRenderer>& r, bool on) {
    if (platform::MeshRenderer* m = r.get()) m->setEnabled(on);
}

void showAll(const std::vector<platform::Ref<platform::MeshRenderer>>& rs, bool on) {
    for (const auto& r : rs) show(r, on);
}

void playAll(const std::vector<platform::Ref<platform::Animation>>& anims, bool on) {
    for (const auto& a : anims)
        if (platform::Animation* anim = a.get()) {
            if (on)
                anim->play("idle");
            else
                anim->stop("idle");
        }
}

const PlayerAttribute& att() { return UserData::Instance().player_attribute; }

} // namespace

// Level 5 gives model 0, level 11 model 1 and level 12 model 3; model 2 is never chosen.
int Weapons::ModelForLevel(int minLevel) { return minLevel >= 12 ? 3 : minLevel >= 6 ? 1 : 0; }

float Weapons::ScaleForLevel(int minLevel) { return minLevel >= 12 ? 1.0f : 0.8f; }

// Gives null for an index outside the list, which callers take as nothing to show or fire. The
// pointer goes into the vector, so it must not be kept across a resize.
Attribute* Weapons::model(int index) {
    if (index < 0 || index >= static_cast<int>(attribute.size())) return nullptr;
    return &attribute[static_cast<std::size_t>(index)];
}

void Weapons::start() {
    _thisTransform = platform::Ref<platform::Entity>(&entity());
    _flash = entity().getComponentInChildren<MaterialFlash>(true);
    if (static_cast<int>(attribute.size()) < kModelCount)
        Log::error("Weapons on '{}': attribute holds {} models, {} expected", entity().name(),
                   attribute.size(), kModelCount);
    // This first call can light the glow of the hull ArmorsIndex names so far; ArmorsChange
    // repeats the glow step once both indexes are set.
    WeaponsChange();
    ArmorsChange();
}

// A cycle that did not reach its end leaves this false, and the cannon would stay silent; enabling
// arms it again.
void Weapons::onEnable() { startShoot = true; }

void Weapons::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    AutoOrientation();
    Shoot();
    Shield();
    GoldAdsorb();
    FireProp();
    SpeedProp();
}

void Weapons::AutoOrientation() {
    const platform::Entity* target = PlayerManager::playerTarget.get();
    platform::Entity* turret = weapons.get();
    if (!target || !turret) return;
    const float base = att().baseTurretSpeed + att().turretSpeed;
    float rate = base;
    if (OldUIManager::speedProp > 0.0f)
        if (auto speed = MoneyPropConfig::Instance().getMoneyPropByPropName("Speed"))
            rate *= speed->ratio;
    platform::Transform& t = turret->transform();
    // At a rate of 5 and a 0.02 s frame the factor is 0.1, a tenth of the remaining angle.
    t.setRotation(projectile::TurnTowards(t.rotation(), t.position(),
                                          target->transform().position(),
                                          world().time().deltaTime() * rate));
    // Compares the speed without the power-up, so the log gets a line when the attribute changes
    // and not when the power-up starts or ends.
    if (base != loggedTurnSpeed_) {
        loggedTurnSpeed_ = base;
        Log::debug("玩家转速: {}", base);
    }
}

void Weapons::Shoot() {
    // Comes before the early return so that missiles keep launching during a cannon cycle.
    if (att().weaponsLevel >= kGuidedLevel) SendGuided();
    if (!startShoot) return;
    startShoot = false;
    BKMusic::Play("Sounds/Shoot");
    float fireinterval = att().baseAttackSpeed + att().attackSpeed;
    // The interval is handed to the whole cycle: 0.4 s becomes 0.2 s, and a power-up that starts
    // mid-cycle counts from the next one.
    if (OldUIManager::firePowerProp > 0.0f) fireinterval *= 0.5f;
    Log::debug("玩家射速: {}", fireinterval);
    const Attribute* m = model(WeaponsIndex);
    startRoutine(Shoot1(fireinterval, m ? m->bullet : -1, WeaponsIndex));
}

void Weapons::setCycleEffects(int index, bool on) {
    Attribute* m = model(index);
    if (!m) return;
    for (const auto& tp : m->gunTP)
        if (platform::Component* c = tp.get()) c->setEnabled(on);
    showAll(m->muzzle, on);
}

// One firing cycle for the model at index, which stays fixed while WeaponsIndex may change during
// the waits. The wait also follows the last volley, so with an unchanged model the cycle takes
// kVolleys intervals plus kCyclePause, after the first frame.
platform::Routine Weapons::Shoot1(float fireinterval, int bullet, int index) {
    co_await platform::nextFrame();
    setCycleEffects(index, true);
    for (int i = 0; i < kVolleys; ++i) {
        // After a model change the remaining volleys are skipped without waiting, so the loop runs
        // out within the same frame.
        if (WeaponsIndex != index) continue;
        if (const Attribute* m = model(index))
            for (const auto& muzzle : m->bulletPos)
                if (const platform::Entity* at = muzzle.get())
                    ObjectBuffer::InstantiateObject(bullet, at->transform().position(),
                                                    at->transform().rotation());
        co_await platform::waitSeconds(fireinterval);
    }
    // Uses the cycle's own index, because the effects of the model that started it must go off
    // even when another is now shown.
    setCycleEffects(index, false);
    // After a model change there is no pause, and the next Shoot can start a cycle for the new
    // turret.
    if (WeaponsIndex == index) co_await platform::waitSeconds(kCyclePause);
    startShoot = true;
}

void Weapons::launch(int launcher) {
    Log::debug("播放导弹音效");
    BKMusic::Play("Sounds/GuideShoot");
    if (launcher >= static_cast<int>(bulletPos.size())) return;
    if (const platform::Entity* at = bulletPos[static_cast<std::size_t>(launcher)].get())
        ObjectBuffer::InstantiateObject(guide, at->transform().position(),
                                        at->transform().rotation());
}

void Weapons::SendGuided() {
    const double now = world().time().time;
    // Timers restart from the current time rather than the due time, so a long frame delays the
    // schedule instead of causing a burst. Each launch of the first launcher also resets the
    // second one's timer, which keeps the lag between them from drifting.
    if (now >= guidedTimel) {
        guidedTimel = now + kGuidedPeriod;
        guidedTimer = now + kSecondLauncherLag;
        launch(0);
    }
    if (now >= guidedTimer) {
        guidedTimer = now + kGuidedPeriod;
        launch(1);
    }
}

void Weapons::Shield() {
    platform::MeshRenderer* bubble = shield.get();
    if (!bubble) return;
    // Either condition is enough: the bubble stays when shieldProp falls to 0 while
    // currentLevelInvincible is set.
    const bool on = OldUIManager::shieldProp > 0.0f || OldUIManager::currentLevelInvincible;
    if (bubble->enabled() != on) bubble->setEnabled(on);
}

void Weapons::GoldAdsorb() {
    if (magnetRender.empty()) return;
    const platform::MeshRenderer* first = magnetRender.front().get();
    // The first renderer stands for the whole list, which is switched together, so this method
    // needs no flag to notice a start or an end.
    const bool shown = first && first->enabled();
    if (OldUIManager::magnetProp > 0.0f) {
        if (shown) return;
        if (platform::Animation* a = magnetAnima.get()) a->play("idle");
        showAll(magnetRender, true);
    } else if (shown) {
        if (platform::Animation* a = magnetAnima.get()) a->stop("idle");
        showAll(magnetRender, false);
    }
}

void Weapons::setGlows(bool on) {
    if (const Attribute* hull = model(ArmorsIndex)) show(hull->armorsFireRender, on);
    if (const Attribute* turret = model(WeaponsIndex)) show(turret->weaponsFireRender, on);
}

void Weapons::FireProp() {
    if (OldUIManager::firePowerProp > 0.0f) {
        // The offset falls by 1 each second, scrolling one texture width; unlike the glow's
        // visibility it has to be written on each frame.
        if (const platform::MeshRenderer* r = fireMat.get())
            if (auto mat = r->sharedMaterial())
                mat->setMainTextureOffset({-static_cast<float>(world().time().time), 0.0f});
        // True means the glow is off and waiting for a power-up.
        if (playFireProp) {
            playFireProp = false;
            setGlows(true);
        }
    } else if (!playFireProp) {
        playFireProp = true;
        setGlows(false);
    }
}

void Weapons::SpeedProp() {
    const Attribute* m = model(ArmorsIndex);
    // Leaving before the flag changes means a start or end is not marked as handled while there is
    // no hull model.
    if (!m) return;
    if (OldUIManager::speedProp > 0.0f) {
        if (!playSpeedProp) return;
        playSpeedProp = false;
        playAll(m->speedEffectAnima, true);
        showAll(m->speedEffectRender, true);
    } else if (!playSpeedProp) {
        playSpeedProp = true;
        playAll(m->speedEffectAnima, false);
        showAll(m->speedEffectRender, false);
    }
}

void Weapons::WeaponsChange() {
    // Set first because both calls below read it; a running Shoot1 notices the new value after its
    // current wait.
    WeaponsIndex = ModelForLevel(att().minReachedLevel());
    ChangeFireProp();
    ChangeWeapons();
}

void Weapons::ArmorsChange() {
    const int level = att().minReachedLevel();
    const glm::vec3 scale(ScaleForLevel(level));
    if (platform::Entity* hull = armors.get()) hull->transform().setLocalScale(scale);
    if (platform::Entity* turret = weapons.get()) turret->transform().setLocalScale(scale);
    // The steps below move the effects and meshes to the model named here, so they must follow
    // this assignment.
    ArmorsIndex = ModelForLevel(level);
    ChangeSpeedProp();
    ChangeFireProp();
    ChangeArmor();
}

void Weapons::ChangeWeapons() {
    // The chosen model comes last, so a renderer shared by two models ends up enabled.
    for (std::size_t i = 0; i < attribute.size(); ++i)
        if (static_cast<int>(i) != WeaponsIndex) showAll(attribute[i].weapons, false);
    if (const Attribute* m = model(WeaponsIndex)) showAll(m->weapons, true);
}

void Weapons::ChangeArmor() {
    for (std::size_t i = 0; i < attribute.size(); ++i)
        if (static_cast<int>(i) != ArmorsIndex) showAll(attribute[i].armors, false);
    if (const Attribute* m = model(ArmorsIndex)) showAll(m->armors, true);
}

void Weapons::ChangeFireProp() {
    // Without the power-up there is no glow to move. playFireProp is left alone, so FireProp still
    // switches the glow off on the new models when the power-up ends.
    if (OldUIManager::firePowerProp <= 0.0f) return;
    for (std::size_t i = 0; i < attribute.size(); ++i) {
        // Hull and turret are checked separately because WeaponsChange gets here with a new turret
        // index and the old hull index.
        if (static_cast<int>(i) != ArmorsIndex) show(attribute[i].armorsFireRender, false);
        if (static_cast<int>(i) != WeaponsIndex) show(attribute[i].weaponsFireRender, false);
    }
    setGlows(true);
}

void Weapons::ChangeSpeedProp() {
    if (OldUIManager::speedProp <= 0.0f) return;
    for (std::size_t i = 0; i < attribute.size(); ++i) {
        // The current hull is skipped here and started below, after the effects of the other hulls
        // have stopped.
        if (static_cast<int>(i) == ArmorsIndex) continue;
        playAll(attribute[i].speedEffectAnima, false);
        showAll(attribute[i].speedEffectRender, false);
    }
    if (const Attribute* m = model(ArmorsIndex)) {
        playAll(m->speedEffectAnima, true);
        showAll(m->speedEffectRender, true);
    }
}

void Weapons::Skill() { startRoutine(SendSkill()); }

// Drops the volley in two waves: one bomb for each entry of pos, then one above each enemy on
// screen. destroyNPCBullet stays set from the first line until the last bomb has been released.
platform::Routine Weapons::SendSkill() {
    NPCManager::destroyNPCBullet = true;
    // The drop points are copied before the first wait, so the volley keeps its place while the
    // tank drives on. The length of pos sets the number of bombs; an entry without a marker uses
    // this entity's position.
    for (std::size_t i = 0; i < pos.size(); ++i) {
        const platform::Entity* p = i < skillPos.size() ? skillPos[i].get() : nullptr;
        pos[i] = p ? p->transform().position() : transform().position();
    }
    co_await platform::nextFrame();
    for (const glm::vec3& at : pos) {
        ObjectBuffer::InstantiateObject(kSkillPool, at, kNoRotation);
        co_await platform::waitSeconds(kSkillDropGap);
    }
    const int slots = std::min(NPCManager::npcUpperLimit, NPCManager::kSceneNpcSlots);
    for (int i = 0; i < slots; ++i) {
        // Each slot is looked up when its turn comes, since enemies can appear or vanish during
        // the waits.
        const NPC* npc = NPCManager::SceneNpc[static_cast<std::size_t>(i)].get();
        if (!npc || !npc->inScreen) continue;
        const glm::vec3 above = npc->transform().position() + glm::vec3(0.0f, kSkillHeight, 0.0f);
        const bool boss = npc->boss == 1;
        // The target is set after the bomb leaves the pool, because SkillBullet clears it on
        // disable; from then on the bomb follows the enemy as it moves.
        if (platform::Entity* bombEntity =
                ObjectBuffer::InstantiateObject(kSkillPool, above, kNoRotation).get())
            if (SkillBullet* bomb = bombEntity->getComponent<SkillBullet>())
                bomb->target = platform::Ref<platform::Entity>(&npc->entity());
        // A boss adds no gap, so the bomb for the next enemy drops in the same frame.
        if (!boss) co_await platform::waitSeconds(kSkillEnemyGap);
    }
    NPCManager::destroyNPCBullet = false;
}

TANK_REGISTER_COMPONENT(Weapons)
