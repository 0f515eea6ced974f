#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class Animation;
class AudioSource;
} // namespace platform
class BulletFlower;
class MaterialFlash;
class MuzzleFlashAnimate;
class NPCAI;

// An enemy unit, handed out by its kind's pool. It measures its distance to the tank every
// 0.5 s of game time, takes the player's hits, dies with an explosion and a drop, counts itself
// off the wave and hands itself back to its pool. Kind 4 lays bombs; kind 5 (TNT) walks up to
// the tank and blows itself up. A pooled entity always serves the kind stored on its template.
class NPC : public platform::Component {
    TANK_COMPONENT(NPC)
public:
    enum class BossState : std::int32_t { Fly = 0, Move = 1, Shoot = 2, Dead = 3 };

    template <class V>
    void describe(V& v) {
        v("npcAI", npcAI);
        v("flash", flash);
        v("bulletFlower", bulletFlower);
        v("moveSpeed", moveSpeed);
        v("stopDistance", stopDistance);
        v("npc_id", npc_id);
        v("explosions", explosions);
        v("mAnima", mAnima);
        v("tntExplode", tntExplode);
        v("bulletPosL", bulletPosL);
        v("bulletPosR", bulletPosR);
        v("guidePosL", guidePosL);
        v("guidePosR", guidePosR);
        v("muzzle", muzzle);
    }

    static constexpr int kBombLayer = 4;
    static constexpr int kTnt = 5;
    static constexpr float kDistanceCheckSeconds = 0.5f;
    static constexpr float kGunRange = 50.0f;   // emitter on, and bombs laid, within this
    static constexpr float kBlastRange = 20.0f; // a TNT blast reaches the tank within this
    static constexpr float kFirstBombDelay = 10.0f;
    static constexpr float kBombInterval = 30.0f;
    static constexpr float kTntStepSeconds = 0.5f; // priming to clip, clip to blast
    static constexpr float kEffectHeight = 5.0f;   // explosions are cloned this far up
    static constexpr int kBombPool = 11;
    static constexpr int kExplosionPool = 12;
    static constexpr int kRemainsPool = 28; // or 29, even odds, for a unit shot dead

    // Boss-type units: farther than kFlyDistance they fly in, then walk, then stand and fire.
    static constexpr float kFlyDistance = 40.0f;
    static constexpr float kFlyFireDistance = 100.0f; // the flying boss fires Shoot3 within this
    static constexpr float kFlySpeed = 40.0f;         // units per second
    static constexpr float kWalkSpeed = 10.0f;
    static constexpr float kStandTurnRate = 10.0f; // fraction of the turn per second
    static constexpr float kWalkTurnRate = 4.0f;
    struct Gun {
        float cadence; // seconds between shots
        int pool;
    };
    static constexpr Gun kShoot1{0.2f, 26};
    static constexpr Gun kShoot2{1.5f, 24};
    static constexpr Gun kShoot3{1.5f, 25};

    // Called by the wave director right after the unit was taken from its pool and registered.
    void InitData(int index, int npc_id, float blood, float damage, int boss);
    // A hit of the player's weapons: counts as at least 1; at 0 life or less the unit dies.
    void ApplyPlayDamage(int amount);
    void DistanceAndPlayer();
    void TNTExplodeWait();
    void TNTExplode();
    // Counts the unit off the wave once: only while its entity is still active.
    void ChangeUnitsNum();
    // The drop of a dying unit, drawn from the enemy drop table.
    void InitProp();
    // Pool of a drop prop id (1..6), -1 for any other.
    static int PropIdToObjectBufferId(int prop_id);
    // inScreen = the unit projects strictly inside the screen (depth ignored).
    void ShowDirection();
    // The boss-type unit's guns: each fires a pair of shots when its cadence allows.
    void Shoot1();
    void Shoot2();
    void Shoot3();
    float currentHealth() const { return _currentHealth; }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    // "ApplyPlayDamage": whole-number damage; a fractional amount is rounded to the nearest.
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override;

    platform::Ref<NPCAI> npcAI;
    platform::Ref<MaterialFlash> flash;
    // The gun-pattern emitter, switched on within kGunRange; none on units without guns.
    platform::Ref<BulletFlower> bulletFlower;
    float moveSpeed = 6.0f;     // units per second
    float stopDistance = 30.0f; // stops (TNT: primes) at or below this distance to the tank
    int npc_id = 0;
    float damage = 0.0f;
    static constexpr float kUnmeasured = 1000.0f; // farther than any range a unit acts on
    float npcDis = kUnmeasured;                   // distance to the tank as of the last check
    float maxHealth = 0.0f;
    platform::Ref<platform::Entity> explosions; // template cloned where the unit is shot dead
    platform::Ref<platform::Animation> mAnima;
    bool inScreen = false;
    int boss = 0;                // 1 boss-type unit, 0 ordinary
    std::array<bool, 2> _once{}; // [0] TNT primed; [1] boss keeps shooting
    float _currentHealth = 0.0f;
    double bombTime = 0.0; // game clock of the next bomb of kind 4
    int index = -1;        // slot in the wave director's table; -1 = not registered
    platform::Ref<platform::Entity> tntExplode; // template cloned where the TNT unit blows up
    BossState bossState = BossState::Fly;       // kept when the pooled unit is reused
    std::vector<platform::Ref<platform::Entity>> bulletPosL, bulletPosR; // Shoot1's muzzle pairs
    std::vector<platform::Ref<platform::Entity>> guidePosL, guidePosR;   // Shoot2's and Shoot3's
    std::vector<platform::Ref<MuzzleFlashAnimate>> muzzle; // the boss-type unit's two flashes
    int bulletIndex = 0;
    int guideIndex = 0;               // shared by Shoot2 and Shoot3
    std::array<double, 3> fireTime{}; // game clock at which each gun may fire next

private:
    void die(int hit);
    void chooseBossState();
    void bossFrame();
    void fireGun(std::size_t gun, const Gun& kind,
                 const std::vector<platform::Ref<platform::Entity>>& left,
                 const std::vector<platform::Ref<platform::Entity>>& right, int& index);
    void turnToTank(float rate);
    void showMuzzles(bool on);
    static bool soundOn();

    platform::Ref<platform::AudioSource> fuse_; // the TNT unit's own source, found when enabled
};
