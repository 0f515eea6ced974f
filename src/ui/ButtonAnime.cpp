/*
 * Answers pointer events by tweening to fixed targets taken from BaseScale, not from the current
 * scale, so repeated events don't add up: with base 1 and Rate 1.15, enter and then press both aim
 * at 1.15.
 */
#include "ui/ButtonAnime.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PointerEvent.h"

unsigned ButtonAnime::pointerEvents() const {
    return platform::kPointerEnter | platform::kPointerExit | platform::kPointerDown |
           platform::kPointerUp;
}

void ButtonAnime::grow() {
    platform::Tweens::scale(entity(), BaseScale * Rate, btnTime)
        .ease(platform::Ease::OutBounce)
        .unscaled();
}

void ButtonAnime::shrink() {
    platform::Tweens::scale(entity(), BaseScale, btnTime)
        .ease(platform::Ease::OutBounce)
        .unscaled();
}

TANK_REGISTER_COMPONENT(ButtonAnime)
