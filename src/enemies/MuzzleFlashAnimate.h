#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

#include <string>

// One flickering muzzle flash. Its owner (the tank's weapons, a boss-type unit) switches
// fireRender; while that renderer is enabled and the battle runs, the flash jitters its size and
// spin every frame the game clock moves (a paused flash holds still).
class MuzzleFlashAnimate : public platform::Component {
    TANK_COMPONENT(MuzzleFlashAnimate)
public:
    static constexpr int kBillboard = 1; // tankType that faces the main camera
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 1.5f;
    static constexpr float kMaxAngle = 90.0f; // degrees

    template <class V>
    void describe(V& v) {
        v("tankType", tankType);
        v("fireRender", fireRender);
        v("rotationAxis", rotationAxis);
    }

    void start() override;
    void update() override;

    int tankType = 0;
    platform::Ref<platform::MeshRenderer> fireRender;
    std::string rotationAxis; // "z" or "x"; anything else does not spin
    platform::Ref<platform::Entity> _thisTransform;
};
