#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Collider;
} // namespace platform
class MaterialFlash;

// A pickup or bomb lying on the battlefield, handed out by a pool. Its type string chooses the
// behaviour: coins, repair boxes and the four timed power-ups are drawn to the tank inside its
// pickup reach and collected within 5 units; the player's bomb waits for an enemy to drive in,
// the enemy bomb for the tank, and the enemy bomb can be shot. Every ending hands it back.
class Props : public platform::Component {
    TANK_COMPONENT(Props)
public:
    // "type" names the component itself in templates, so the pickup type is "propType" there.
    template <class V>
    void describe(V& v) {
        v("propEffect", propEffect);
        v("maxBlood", maxBlood);
        v("childTransform", childTransform);
        v("explosion", explosion);
        v("propType", type);
        v("flash", flash);
    }

    static constexpr std::string_view kCoin = "PC_Coin";
    static constexpr std::string_view kFixBox = "PC_FixBox";
    static constexpr std::string_view kMagnet = "Prop_Magnet";
    static constexpr std::string_view kShield = "Prop_Shield";
    static constexpr std::string_view kSpeed = "Prop_Speed";
    static constexpr std::string_view kFirePower = "Prop_FirePower";
    static constexpr std::string_view kPlayerBomb = "PC_Bomb";
    static constexpr std::string_view kEnemyBomb = "NPC_Bomb";

    static constexpr float kMagnetRange = 65.0f;     // units, while the magnet timer runs
    static constexpr float kCollectDistance = 5.0f;  // collected strictly below this
    static constexpr float kLifetimeSeconds = 20.0f; // game seconds on the field
    static constexpr float kFlySpeed = 30.0f;        // units per second towards the tank
    static constexpr float kSpinRate = 100.0f;       // degrees per second, either way
    static constexpr int kCoinValue = 10;
    static constexpr float kRepairHP = 10.0f;
    static constexpr int kPlayerBombDamage = 50;
    static constexpr float kEnemyBombDamage = 30.0f; // armour is not taken off
    static constexpr float kEffectHeight = 1.0f;     // explosions are cloned this far up

    // The tank's current attraction range: the magnet's, else its pickup-reach attribute.
    static float AttractionRange();

    // Hands the pickup back to its pool; scheduled by name for the end of its lifetime.
    void DestroyThis();
    // The attraction and collection check against the tank.
    void DistanceAndPlayer();
    // A hit on an enemy bomb; every other type ignores it.
    void ApplyPlayDamage(float amount);

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onTriggerEnter(platform::Collider& other) override;
    // "ApplyPlayDamage": answered by enemy bombs only, with a fractional amount.
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override;

    std::vector<platform::Ref<platform::Entity>> propEffect; // decoration of a resting power-up
    float maxBlood = 0.0f;                                   // life of an enemy bomb
    platform::Ref<platform::Entity> childTransform;          // spinning model of coin and box
    platform::Ref<platform::Entity> explosion;               // template cloned where a bomb blows
    std::string type;
    platform::Ref<MaterialFlash> flash; // hit flash of an enemy bomb
    float _currentHealth = 0.0f;
    int _rotateDire = 100; // degrees per second: -100 or 100
    float dis = 0.0f;      // distance to the tank at the last check
    float adsorbDis = 0.0f;
    std::string state; // "move" flying to the tank, "stop" resting, empty before the first check

private:
    enum class Kind {
        Unknown,
        Coin,
        FixBox,
        Magnet,
        Shield,
        Speed,
        FirePower,
        PlayerBomb,
        EnemyBomb
    };
    static Kind KindOf(std::string_view type);
    static bool Collectable(Kind k);
    static bool PowerUp(Kind k);
    Kind kind() const { return KindOf(type); }

    void Collect(Kind k);
    void FlyTo(const platform::Entity& tank, float dt);
    void ShowEffects(bool show);
    void GoOff(const glm::vec3& at);
};
