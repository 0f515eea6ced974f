/*
 * Sets the effect up once in start according to its type, then polls the shared battle state each
 * frame. The two menu states destroy it, run moves the labels, and other states leave it where it
 * is.
 */
#include "enemies/SpecialEffect.h"

#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"

using State = OldUIManager::GameState;

void SpecialEffect::start() {
    _thisTransform = platform::Ref<platform::Entity>(&entity());
    if (type == "boss") {
        transform().setLocalPosition(kBossPosition);
    } else if (type == "warn") {
        transform().setLocalPosition(kWarnPosition);
        invoke("DestroyThis", kWarnSeconds, [this] { DestroyThis(); });
    } else if (type == "gold") {
        if (platform::TextLabel* label = gold.get())
            label->setText("+10");
        else
            platform::Log::error("SpecialEffect on '{}': type \"gold\" without a 'gold' label",
                                 entity().path());
    } else if (!type.empty()) {
        // Only logged: such an effect stays unplaced and does not follow, and lasts until a menu
        // state.
        platform::Log::error(
            "SpecialEffect on '{}': type '{}' is not \"boss\", \"warn\", \"gold\" or empty",
            entity().path(), type);
    }
}

void SpecialEffect::update() {
    const State state = OldUIManager::gameState;
    if (state == State::MainMenu || state == State::GameMenu) {
        DestroyThis();
        return;
    }
    if (state != State::run || !follows()) return;
    const platform::Camera* cam = platform::Camera::main(world());
    platform::Entity* self = _thisTransform.get();
    if (!cam || !self) return;
    // The point goes to the screen and back; only x and y are kept, since z is pinned to
    // kLabelDepth.
    const glm::vec3 p = cam->screenToWorldPoint(cam->worldToScreenPoint(createPos));
    self->transform().setPosition({p.x, p.y, kLabelDepth});
}

void SpecialEffect::DestroyThis() { world().destroy(entity()); }

TANK_REGISTER_COMPONENT(SpecialEffect)
