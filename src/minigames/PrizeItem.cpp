/*
 * Animates prize objects and close buttons with unscaled tweens, which keep moving at time scale
 * 0. Hide sets the child's scale to zero at once, and Grow starts from whatever scale it finds, so
 * Hide must come first for the full effect.
 */
#include "minigames/PrizeItem.h"

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

using platform::Ease;
using platform::Tweens;

namespace {
platform::Entity* animated(platform::Entity& prize) {
    platform::Entity* child = prize.child(0);
    if (!child) platform::Log::error("prize object '{}' has no child to animate", prize.path());
    return child;
}
} // namespace

void PrizeItem::Hide(platform::Entity& prize) {
    if (platform::Entity* child = animated(prize))
        child->transform().setLocalScale(glm::vec3(0.0f));
}

void PrizeItem::Grow(platform::Entity& prize) {
    platform::Entity* child = animated(prize);
    if (!child) return;
    // The child can be destroyed before the 0.3 s growth ends, so the callback holds a reference
    // it can test, not a bare pointer.
    const platform::Ref<platform::Entity> ref(child);
    Tweens::scale(*child, 1.0f, 0.3f).ease(Ease::InOutBack).unscaled().onComplete([ref] {
        if (platform::Entity* e = ref.get())
            Tweens::rotateLocal(*e, glm::vec3(0.0f, 0.0f, 20.0f), 0.3f)
                .ease(Ease::Linear)
                .loops(-1, platform::LoopType::Yoyo)
                .unscaled();
    });
}

void PrizeItem::PopIn(platform::Entity& button, float seconds) {
    Tweens::scale(button, 1.0f, seconds).ease(Ease::OutBounce).unscaled();
}
