#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class Collider;
class Entity;
class MeshRenderer;
} // namespace platform

class Line;

// A fast player projectile. Its first enemy hit starts a chain lightning: each link damages
// the enemy it reaches, 20 percent less than the link before, and an arc (`Line`) runs to the
// next enemy in range not hit yet, up to four links.
class ElectricityBullet : public platform::Component {
    TANK_COMPONENT(ElectricityBullet)
public:
    static constexpr float kSpeed = 100.0f;  // units per second
    static constexpr double kLifetime = 5.0; // seconds per activation
    static constexpr int kMaxLinks = 4;
    static constexpr std::uint32_t kEnemyMask = 0x8000; // collision layer 15
    static constexpr float kLinkFalloff = 0.2f;         // damage lost per further link

    template <class V>
    void describe(V& v) {
        v("damage", damage);
        v("Index", Index);
        v("lineTemplate", lineTemplate);
        v("bulletMesh", bulletMesh);
        v("selfDestruction", selfDestruction);
        v("range", range);
    }

    // Damage of link hitNum (0-based) with weapon value w.
    static float LinkDamage(float damage, float w, bool firePower, int hitNum);

    void awake() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;

    void AddHitEnemy(platform::Entity& obj);
    void GetEnemy();
    bool CheckEnemy(const platform::Entity& obj) const;

    float damage = 3.0f;
    int Index = 0;
    platform::Ref<platform::Entity> lineTemplate;
    platform::Ref<platform::MeshRenderer> bulletMesh;
    platform::Ref<platform::Entity> selfDestruction;
    platform::Ref<Line> line; // the arc last created
    float range = 90.0f;
    std::vector<platform::Ref<platform::Entity>> HitEnemy =
        std::vector<platform::Ref<platform::Entity>>(kMaxLinks + 1);
    // Result of the last chain search; valid only while the search's link is handled.
    std::vector<platform::Collider*> aroundEnemy;
    platform::Ref<platform::Entity> preEnemy;
    platform::Ref<platform::Entity> currentEnemy;
    int hitNum = 0;
    double _destroyTime = 0.0; // game clock
    platform::Ref<platform::MeshRenderer> myRender;
    float _currentDamage = 0.0f;

private:
    void handBack();
};
