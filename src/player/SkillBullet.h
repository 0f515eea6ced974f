#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Entity;
}

// The bomb of the skill volley: falls straight down (or dives at its target) and explodes on
// the first enemy it touches or when it reaches the ground.
class SkillBullet : public platform::Component {
    TANK_COMPONENT(SkillBullet)
public:
    static constexpr float kSpeed = 100.0f;       // units per second
    static constexpr int kDamage = 200;           // hit points per enemy touched
    static constexpr float kGroundBlastUp = 8.0f; // the ground blast shows this much higher

    template <class V>
    void describe(V& v) {
        v("Explosion", Explosion);
        v("target", target);
    }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;

    platform::Ref<platform::Entity> Explosion;
    platform::Ref<platform::Entity> target;
};
