/*
 * Makes a muzzle flash flicker by drawing a new random scale, and optionally a new angle, each
 * frame. It works only while the battle runs and fireRender is enabled, so whoever switches that
 * renderer also starts and stops the animation.
 */
#include "enemies/MuzzleFlashAnimate.h"

#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"

using platform::Random;

void MuzzleFlashAnimate::start() {
    _thisTransform = platform::Ref<platform::Entity>(&entity());
    if (!fireRender)
        platform::Log::error("MuzzleFlashAnimate on '{}': field 'fireRender' is not set; the "
                             "flash never animates",
                             entity().path());
}

void MuzzleFlashAnimate::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    const platform::MeshRenderer* render = fireRender.get();
    if (!render || !render->enabled()) return;
    platform::Entity* self = _thisTransform.get();
    if (!self) return;
    platform::Transform& t = self->transform();
    // Facing the camera comes before the spin, because lookAt sets the orientation and would
    // otherwise wipe out the random angle.
    if (tankType == kBillboard)
        if (const platform::Camera* cam = platform::Camera::main(world()))
            t.lookAt(cam->transform().position());
    t.setLocalScale(glm::vec3(Random::range(kMinScale, kMaxScale)));
    if (rotationAxis == "z") {
        // The other two angles are read back and kept; only z is replaced.
        glm::vec3 e = t.localEulerAngles();
        e.z = Random::range(0.0f, kMaxAngle);
        t.setLocalEulerAngles(e);
    } else if (rotationAxis == "x") {
        glm::vec3 e = t.localEulerAngles();
        e.x = Random::range(0.0f, kMaxAngle);
        t.setLocalEulerAngles(e);
    }
}

TANK_REGISTER_COMPONENT(MuzzleFlashAnimate)
