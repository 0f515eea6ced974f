/*
 * Starts one endless tween; with fadeTime 1 it reaches 20 degrees at 1 s and returns at 2 s.
 */
#include "host/AdBtnAnime.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tweens.h"

TANK_REGISTER_COMPONENT(AdBtnAnime)

void AdBtnAnime::start() {
    platform::Tweens::rotateLocal(entity(), glm::vec3(0.0f, 0.0f, 20.0f), fadeTime)
        .ease(platform::Ease::Linear)
        .loops(-1, platform::LoopType::Yoyo)
        .unscaled();
}
