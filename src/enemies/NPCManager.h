#pragma once

#include "battle/NpcInfo.h"
#include "battle/SceneUnits.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Ray.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class NPC;

// The wave director of the battle scene. It builds each wave's shuffled spawn list from the
// current sub-level, spawns one unit per creatTime seconds at the spawn points while fewer than
// 30 live, releases the waves on a timer, declares the win once the last wave is gone, tints
// the ambient light while a wave spawns, and every frame writes the turret's target: the enemy
// the player touched, else the nearest on-screen unit. Runs only while the battle state is run.
class NPCManager : public platform::Component, public SceneUnits {
    TANK_COMPONENT(NPCManager)
public:
    enum class EnemyState : std::int32_t {
        AddWave = 0,
        NPCUnits = 1, // wave start: build the spawn list
        CNPC = 2,     // spawning the wave
        WaitNPC = 3,
        WaitNextWave = 4, // wave fully spawned; waiting for the next release
        CBoss = 5,
        WaitBoss = 6,
        WaitMinBoss = 7,
        WaitResult = 8, // last wave spawned; waiting until every unit is gone
        Win = 9,
    };

    static constexpr float kRayLength = 100.0f;
    static constexpr int kEnemyLayer = 15;
    static constexpr float kNearestMargin = 3.0f; // a later slot must be this much closer
    static constexpr glm::vec3 kMarkerOffset{0.0f, 9.0f, 0.0f};
    static constexpr float kAmbientSeconds = 3.0f;
    static constexpr float kAmbientRate = 0.5f; // interpolation factor per second
    static constexpr float kGameOverDelay = 1.0f;

    template <class V>
    void describe(V& v) {
        v("createPos", createPos);
        v("bossWain", bossWain);
        v("warnSpecialEffect", warnSpecialEffect);
        v("bossSpecialEffect", bossSpecialEffect);
        v("npcUnits", npcUnits);
        v("minBossNum", minBossNum);
        v("hitArrowsTemplate", hitArrowsTemplate);
        v("creatTime", creatTime);
    }

    static bool destroyNPCBullet;
    static bool stopSentRay;
    static int npcUpperLimit; // cap of live units; at most kSceneNpcSlots
    static std::vector<std::shared_ptr<const NpcInfo>> npc_info_list; // this wave's, shuffled
    static EnemyState enemyState;
    static platform::Ref<platform::Entity> BossObj;

    static void ResetStatics();

    // The first empty slot, or -1 when every one of npcUpperLimit slots is taken.
    static int AddSceneNpc(NPC& npc);
    static int NpcIdToObjectBufferId(int npc_id);

    void start() override;
    void update() override;

    void CreateNpc();
    bool isAllowNextWave();
    bool isSceneNpcAllKilled() const;
    void GetPlayerTarget();
    int GetNearestNPCIdx() const;
    void AmbientLight();
    // Logs "游戏胜利" and raises BattleWon, on which the UI shows the win panel; run by name
    // one second after the win.
    void GameOver();

    std::vector<platform::Ref<platform::Entity>> createPos; // spawn points
    std::string bossWain;
    platform::Ref<platform::Entity> warnSpecialEffect;
    platform::Ref<platform::Entity> bossSpecialEffect;
    bool warnTip = true;
    std::vector<int> npcUnits;
    int minBossNum = 0;
    int currentWaveCreatedNpcSum = 0;
    double nextWaveTime = 0.0; // game clock of the next allowed release; 0 = not armed
    platform::Ray
        ray; // of the latest touch pick; its hit stays local (it points at engine objects)
    platform::Ref<platform::Entity> hitArrowsTemplate; // marker over a touched enemy
    platform::Ref<platform::Entity> hitArrows;         // the marker, made on first use
    int waveNpcNum = 0;
    bool changeAmbient = false;
    glm::vec4 ambientValue{1.0f};
    float ambientTime = kAmbientSeconds;
    double nextCreate = 0.0; // game clock after which the next unit may spawn
    float creatTime = 1.0f;  // seconds between spawns

private:
    void StartWave();
    void WaitNextWave();
    void WaitResult();
    // Ends the step without a target when the touched unit has died since the last frame.
    bool SelectedTargetDied();
    void TouchPick();
    static int FirstFreeSlot();
    static int SlotLimit();

    bool unconfiguredLogged_ = false;
};

std::span<const std::string_view> enumNames(NPCManager::EnemyState);
