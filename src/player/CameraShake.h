#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {
class World;
}

// A short, decaying shake of the drawn view (the camera itself stays put, so touches and the
// on-screen tests of units are not moved by it). On the main camera; a hit on the tank starts
// it. The wobble is a fixed sum of sines, not the shared random generator, so a shake never
// changes a battle's random draws.
class CameraShake : public platform::Component {
    TANK_COMPONENT(CameraShake)
public:
    template <class V>
    void describe(V& v) {
        v("amplitude", amplitude);
        v("duration", duration);
        v("frequency", frequency);
    }

    // Shakes the main camera of the world, if it carries a shake.
    static void ShakeMain(platform::World& world, float strength = 1.0f);

    // Starts a shake of the given strength (1 is a full hit); a stronger running one is kept.
    void Shake(float strength = 1.0f);
    bool isShaking() const { return left_ > 0.0f; }

    void lateUpdate() override;
    void onDisable() override;

    float amplitude = 0.45f; // world units at full strength
    float duration = 0.22f;  // seconds of game time
    float frequency = 31.0f; // wobbles per second

private:
    void apply(const glm::vec3& offset);

    float strength_ = 0.0f;
    float left_ = 0.0f;
    float phase_ = 0.0f;
};
