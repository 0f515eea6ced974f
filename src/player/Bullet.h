#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <string_view>

namespace platform {
class Entity;
class MeshRenderer;
} // namespace platform

// A pooled projectile of either side. It moves itself, knows what it hits by the collider's tag
// ("Enemy" for the tank's shots, "PC" for the enemies') and hands itself back to its pool.
class Bullet : public platform::Component {
    TANK_COMPONENT(Bullet)
public:
    enum class MoveWay { line = 0, lookAtPlayer = 1, lookAtEnemy = 2 };
    friend std::span<const std::string_view> enumNames(MoveWay);

    // Battlefield bounds in world units; a projectile outside them expires.
    static constexpr float kMinZ = -100.0f, kMaxZ = 90.0f, kMinX = -130.0f, kMaxX = 130.0f;
    static constexpr float kTurnRate = 2.0f; // slerp factor per second when homing

    template <class V>
    void describe(V& v) {
        v("Index", Index);
        v("speed", speed);
        v("destroyTime", destroyTime);
        v("isPlayer", isPlayer);
        v("hitTheEnemy", hitTheEnemy);
        v("selfDestruction", selfDestruction);
        v("spark", spark);
        v("bulletType", type); // "type" names the component in templates
        v("way", way);
        v("_currentDamage", _currentDamage);
    }

    void setDamage(float damage) { _currentDamage = damage; }

    // The tank's weapon value (base + upgrade), doubled while the fire-power power-up runs.
    static float PlayerDamage();
    // Whole hit points for the enemy's damage message: rounded to nearest.
    static int ToWholeDamage(float damage);
    // Atlas of 4 columns by 8 rows; cell 0 top-left, running left to right, then down.
    static void SetAtlasCell(platform::MeshRenderer& renderer, int index);
    static bool OutOfBounds(const glm::vec3& p);

    void awake() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;

    int Index = 0;
    float speed = 20.0f;      // units per second
    float destroyTime = 0.5f; // seconds of life per activation
    bool isPlayer = false;
    std::string hitTheEnemy; // declared sound clip; not played
    platform::Ref<platform::Entity> selfDestruction;
    platform::Ref<platform::Entity> spark;
    int type = 0;
    double _destroyTime = 0.0; // game clock
    MoveWay way = MoveWay::line;
    platform::Ref<platform::MeshRenderer> myRender;
    float _currentDamage = 0.0f;

private:
    void expire();
};
