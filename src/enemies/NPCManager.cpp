#include "enemies/NPCManager.h"

#include "battle/BattleEvent.h"
#include "battle/GameLevel.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "battle/Utils.h"
#include "enemies/NPC.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "player/PlayerManager.h"

#include <algorithm>
#include <cassert>

using platform::Entity;
using platform::Log;
using platform::Ref;

TANK_STATIC_STATE(NPCManager, destroyNPCBullet, false);
TANK_STATIC_STATE(NPCManager, stopSentRay, false);
TANK_STATIC_STATE(NPCManager, npcUpperLimit, NPCManager::kSceneNpcSlots);
TANK_STATIC_STATE(NPCManager, npc_info_list);
TANK_STATIC_STATE(NPCManager, enemyState, NPCManager::EnemyState::NPCUnits);
TANK_STATIC_STATE(NPCManager, BossObj);

// The unit table it derives from goes back with it.
void NPCManager::ResetStatics() {
    platform::StaticStates::reset("NPCManager");
    platform::StaticStates::reset("SceneUnits");
}

int NPCManager::SlotLimit() { return std::clamp(npcUpperLimit, 0, kSceneNpcSlots); }

int NPCManager::FirstFreeSlot() {
    for (int i = 0; i < SlotLimit(); ++i)
        if (!SceneNpc[static_cast<std::size_t>(i)]) return i;
    return -1;
}

int NPCManager::AddSceneNpc(NPC& npc) {
    const int slot = FirstFreeSlot();
    if (slot >= 0) SceneNpc[static_cast<std::size_t>(slot)] = &npc;
    return slot;
}

int NPCManager::NpcIdToObjectBufferId(int npc_id) {
    return ObjectBuffer::NpcIdToObjectBufferId(npc_id);
}

void NPCManager::start() {
    // Units of an earlier battle died with their scene; their slots already read empty.
    leftNpcNum.clear();
    npc_info_list.clear();
    currentSceneNpcSum = 0;
    currentWaveNum = 1;
    enemyState = EnemyState::NPCUnits;
    unconfiguredLogged_ = false;
}

void NPCManager::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    // No configured sub-level (its file did not load): no waves, and so never a win to store.
    if (GameLevel::current_sub_level_info->wave_num <= 0) {
        if (!unconfiguredLogged_)
            Log::error("NPCManager: level {}-{} has no configuration; no waves are released",
                       GameLevel::current_level_id, GameLevel::current_sub_level_id);
        unconfiguredLogged_ = true;
        return;
    }
    if (changeAmbient) AmbientLight();
    switch (enemyState) {
    case EnemyState::NPCUnits:
        StartWave();
        break;
    case EnemyState::CNPC:
        CreateNpc();
        GetPlayerTarget();
        break;
    case EnemyState::WaitNextWave:
        WaitNextWave();
        GetPlayerTarget();
        break;
    case EnemyState::WaitResult:
        WaitResult();
        break;
    default:
        break;
    }
}

void NPCManager::StartWave() {
    OldUIManager::bossInvincible = false;
    OldUIManager::currentLevelInvincible = false;
    destroyNPCBullet = false;
    currentWaveCreatedNpcSum = 0;
    const SubLevelInfo& info = *GameLevel::current_sub_level_info;
    waveNpcNum = info.npc_num;
    // Cleared rather than replaced, so later waves reuse the list's storage.
    npc_info_list.clear();
    for (const auto& [id, group] : info.npcs) {
        for (int i = 0; i < group->num; ++i) {
            npc_info_list.push_back(group);
            ++leftNpcNum[group->npc_id];
        }
    }
    Utils::Shuffle(npc_info_list);
    if (waveNpcNum <= 0 || static_cast<int>(npc_info_list.size()) < waveNpcNum)
        Log::error("NPCManager: sub-level {}-{} lists {} units for {} per wave (NpcNum); the "
                   "wave spawns {}",
                   GameLevel::current_level_id, GameLevel::current_sub_level_id,
                   npc_info_list.size(), waveNpcNum,
                   std::clamp(static_cast<int>(npc_info_list.size()), 0, waveNpcNum));
    OldUIManager::isShowWaveTip = true;
    warnTip = true;
    enemyState = EnemyState::CNPC;
    PlayerManager::tankInvincible = false;
}

void NPCManager::CreateNpc() {
    // A sub-level listing fewer units than NpcNum ends its wave early (logged at wave start).
    if (currentWaveCreatedNpcSum >= std::min(waveNpcNum, static_cast<int>(npc_info_list.size()))) {
        enemyState = EnemyState::WaitNextWave;
        return;
    }
    if (warnTip && currentSceneNpcSum > 0) warnTip = false;
    const double now = world().time().time;
    if (!(now > nextCreate)) return;
    if (currentSceneNpcSum >= npcUpperLimit) return;
    // A unit counted dead may still hold its slot; none is taken from a pool until a slot is
    // free, so every spawned unit is in the table.
    if (FirstFreeSlot() < 0) return;
    nextCreate = now + creatTime;

    glm::vec3 position = transform().position();
    glm::quat rotation = transform().rotation();
    if (!createPos.empty()) {
        const int p = platform::Random::range(0, static_cast<int>(createPos.size()));
        if (const Entity* point = createPos[static_cast<std::size_t>(p)].get()) {
            position = point->transform().position();
            rotation = point->transform().rotation();
        } else {
            Log::error("NPCManager '{}': spawn point {} is missing; spawning at the director",
                       entity().path(), p);
        }
    } else {
        Log::error("NPCManager '{}': no spawn points (createPos); spawning at the director",
                   entity().path());
    }

    const NpcInfo& info = *npc_info_list[static_cast<std::size_t>(currentWaveCreatedNpcSum)];
    const Ref<Entity> obj =
        ObjectBuffer::InstantiateObject(NpcIdToObjectBufferId(info.npc_id), position, rotation);
    NPC* npc = obj ? obj->getComponent<NPC>() : nullptr;
    if (!npc) {
        // The pool logged a missing pool; a template without NPC is a content error.
        if (Entity* e = obj.get()) {
            Log::error("NPCManager: the pool of enemy kind {} hands out '{}', which has no NPC; "
                       "entry skipped",
                       info.npc_id, e->name());
            ObjectBuffer::DestroyBufferObject(e);
        }
        ++currentWaveCreatedNpcSum;
        if (currentWaveCreatedNpcSum >= waveNpcNum) enemyState = EnemyState::WaitNextWave;
        return;
    }
    const int slot = AddSceneNpc(*npc);
    assert(slot >= 0 && "a free slot was checked before spawning");
    npc->InitData(slot, info.npc_id, info.blood, info.damage, info.boss);
    ++currentSceneNpcSum;
    ++currentWaveCreatedNpcSum;

    const float f = static_cast<float>(currentWaveCreatedNpcSum) / static_cast<float>(waveNpcNum);
    if (f > 0.8f)
        ambientValue = {0.3f, 0.3f, 1.0f, 1.0f};
    else if (f > 0.6f)
        ambientValue = {0.6f, 0.4f, 0.0f, 1.0f};
    else if (f > 0.4f)
        ambientValue = {1.0f, 1.0f, 1.0f, 1.0f};
    else if (f > 0.2f)
        ambientValue = {1.0f, 0.8f, 0.6f, 1.0f};
    else
        ambientValue = {0.9f, 0.4f, 0.0f, 1.0f};
    changeAmbient = true;

    if (currentWaveCreatedNpcSum >= waveNpcNum) enemyState = EnemyState::WaitNextWave;
}

void NPCManager::AmbientLight() {
    platform::RenderSettings& settings = world().service<platform::RenderSettings>();
    const float dt = world().time().deltaTime();
    const float t = std::min(kAmbientRate * dt, 1.0f);
    const glm::vec4 current = settings.ambientLight();
    glm::vec4 next = current + (ambientValue - current) * t;
    next.w = 1.0f;
    settings.setAmbientLight(next);
    ambientTime -= dt;
    if (ambientTime < 0.0f) {
        ambientTime = kAmbientSeconds;
        changeAmbient = false;
    }
}

bool NPCManager::isAllowNextWave() {
    const double now = world().time().time;
    const double interval = GameLevel::current_sub_level_info->wave_interval;
    if (now > nextWaveTime && nextWaveTime > 0.0) {
        nextWaveTime = now + interval;
        return true;
    }
    if (nextWaveTime == 0.0) nextWaveTime = now + interval;
    return false;
}

void NPCManager::WaitNextWave() {
    if (!isAllowNextWave()) return;
    if (currentWaveNum < GameLevel::current_sub_level_info->wave_num) {
        ++currentWaveNum;
        enemyState = EnemyState::NPCUnits;
    } else {
        enemyState = EnemyState::WaitResult;
    }
}

bool NPCManager::isSceneNpcAllKilled() const {
    for (int i = 0; i < SlotLimit(); ++i)
        if (SceneNpc[static_cast<std::size_t>(i)]) return false;
    return true;
}

void NPCManager::WaitResult() {
    if (!isSceneNpcAllKilled()) {
        GetPlayerTarget();
        return;
    }
    if (currentWaveNum >= 0 && currentWaveNum < static_cast<int>(OldUIManager::level.size()))
        OldUIManager::level[static_cast<std::size_t>(currentWaveNum)] = 1;
    else
        Log::error("NPCManager: wave {} is beyond the won-wave table of {}; not recorded",
                   currentWaveNum, OldUIManager::level.size());
    invoke("GameOver", kGameOverDelay, [this] { GameOver(); });
    enemyState = EnemyState::Win;
    destroyNPCBullet = true;
}

void NPCManager::GameOver() {
    Log::info("游戏胜利");
    RaiseBattleEvent(world(), BattleWon{});
}

void NPCManager::TouchPick() {
    const platform::Input* input = world().findService<platform::Input>();
    if (!input || input->touchCount() == 0) return;
    const platform::Touch& touch = input->touch(input->touchCount() > 1 ? 1 : 0);
    if (touch.phase != platform::TouchPhase::Began) return;
    const platform::Camera* camera = platform::Camera::main(world());
    if (!camera) return;
    ray = camera->screenPointToRay(glm::vec3(touch.position, 0.0f));
    const std::optional<platform::RaycastHit> hit =
        world().service<platform::PhysicsWorld>().raycast(ray.origin, ray.direction, kRayLength,
                                                          platform::LayerMask::bit(kEnemyLayer));
    if (!hit || !hit->entity || !hit->entity->compareTag("Enemy")) return;
    Entity& target = *hit->entity;
    if (!hitArrows) {
        if (const Entity* proto = hitArrowsTemplate.get())
            hitArrows = world().instantiate(*proto);
        else
            Log::error("NPCManager '{}': no marker template (hitArrowsTemplate)", entity().path());
    }
    if (Entity* marker = hitArrows.get()) {
        marker->setActive(true);
        marker->setParent(&target);
        marker->transform().setLocalPosition(kMarkerOffset);
    }
    OldUIManager::selectPlayerTarget = target;
}

bool NPCManager::SelectedTargetDied() {
    Ref<Entity>& selected = OldUIManager::selectPlayerTarget;
    if (selected.id() == platform::ObjectId{}) return false;
    const Entity* e = selected.get();
    if (e && e->activeInHierarchy()) return false;
    // Inactive means handed back to its pool; a reference gone empty means destroyed.
    selected.reset();
    if (Entity* marker = hitArrows.get()) {
        marker->setParent(nullptr);
        marker->setActive(false);
    }
    return true;
}

void NPCManager::GetPlayerTarget() {
    TouchPick();
    if (SelectedTargetDied()) return;
    if (Entity* selected = OldUIManager::selectPlayerTarget.get()) {
        PlayerManager::playerTarget = selected;
        return;
    }
    const int best = GetNearestNPCIdx();
    PlayerManager::playerTarget =
        best >= 0 ? Ref<Entity>(&SceneNpc[static_cast<std::size_t>(best)]->entity())
                  : Ref<Entity>();
}

int NPCManager::GetNearestNPCIdx() const {
    const int limit = SlotLimit();
    if (limit == 0) return -1;
    int best = 0;
    for (int c = 1; c < limit; ++c) {
        const NPC* candidate = SceneNpc[static_cast<std::size_t>(c)].get();
        const NPC* current = SceneNpc[static_cast<std::size_t>(best)].get();
        if (candidate && current && current->npcDis - candidate->npcDis > kNearestMargin) best = c;
        if (candidate && !SceneNpc[static_cast<std::size_t>(best)]) best = c;
    }
    const NPC* unit = SceneNpc[static_cast<std::size_t>(best)].get();
    if (!unit || !unit->inScreen) return -1;
    return best;
}

std::span<const std::string_view> enumNames(NPCManager::EnemyState) {
    static constexpr std::string_view kNames[] = {
        "AddWave", "NPCUnits", "CNPC",        "WaitNPC",    "WaitNextWave",
        "CBoss",   "WaitBoss", "WaitMinBoss", "WaitResult", "Win"};
    return kNames;
}

TANK_REGISTER_COMPONENT(NPCManager)
