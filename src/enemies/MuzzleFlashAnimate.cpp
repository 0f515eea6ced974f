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
    // The numbers are drawn on every frame, paused or not, so a pause leaves every later draw
    // of the battle as it was; while the clock stands still the flash holds its pose, and a
    // paused picture that does not change need not be drawn again.
    const float scale = Random::range(kMinScale, kMaxScale);
    const int axis = rotationAxis == "z" ? 2 : rotationAxis == "x" ? 0 : -1;
    const float angle = axis >= 0 ? Random::range(0.0f, kMaxAngle) : 0.0f;
    if (world().time().frameDelta <= 0.0f) return;
    platform::Transform& t = self->transform();
    if (tankType == kBillboard)
        if (const platform::Camera* cam = platform::Camera::main(world()))
            t.lookAt(cam->transform().position());
    t.setLocalScale(glm::vec3(scale));
    if (axis >= 0) {
        glm::vec3 e = t.localEulerAngles();
        e[axis] = angle;
        t.setLocalEulerAngles(e);
    }
}

TANK_REGISTER_COMPONENT(MuzzleFlashAnimate)
