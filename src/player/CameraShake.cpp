/*
 * Shakes the view through the camera's viewOffset, leaving its transform alone. Shake starts the
 * countdown, and lateUpdate turns the time left into a fading wobble, then writes zero once at the
 * end.
 */
#include "player/CameraShake.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

void CameraShake::ShakeMain(platform::World& world, float strength) {
    platform::Camera* camera = platform::Camera::main(world);
    if (!camera) return;
    if (CameraShake* shake = camera->getComponent<CameraShake>()) shake->Shake(strength);
}

void CameraShake::Shake(float strength) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!enabled() || !(strength > 0.0f)) return;
    // A weaker hit does not cut a stronger shake short. Halfway through a shake of strength 1, 0.4
    // is ignored and 0.6 restarts it.
    if (left_ > 0.0f && strength_ * left_ / duration >= strength) return;
    strength_ = std::min(strength, 2.0f);
    left_ = duration;
}

void CameraShake::lateUpdate() {
    if (left_ <= 0.0f) return;
    left_ -= world().time().frameDelta;
    if (left_ <= 0.0f || duration <= 0.0f) {
        left_ = 0.0f;
        apply(glm::vec3(0.0f));
        return;
    }
    phase_ += world().time().frameDelta * frequency * 6.2831853f;
    // Eases out: strongest at the hit, gone at the end.
    const float fade = left_ / duration;
    const float size = amplitude * strength_ * fade * fade;
    const glm::vec3 wobble(std::sin(phase_) + 0.5f * std::sin(phase_ * 2.3f + 1.7f),
                           0.6f * std::sin(phase_ * 1.7f + 0.4f),
                           std::cos(phase_ * 1.3f) + 0.5f * std::sin(phase_ * 2.9f + 0.9f));
    // The x and z sums peak at 1.5 at most, so dividing by it keeps each within size.
    apply(wobble * (size / 1.5f));
}

void CameraShake::onDisable() {
    left_ = 0.0f;
    apply(glm::vec3(0.0f));
}

void CameraShake::apply(const glm::vec3& offset) {
    if (auto* camera = getComponent<platform::Camera>()) camera->viewOffset = offset;
}

TANK_REGISTER_COMPONENT(CameraShake)
