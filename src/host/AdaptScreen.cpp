/*
 * Requests the channel options on start and hands their safeSize to Apply, which stores it and
 * moves the form's edges.
 */
#include "host/AdaptScreen.h"

#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"

TANK_REGISTER_COMPONENT(AdaptScreen)

void AdaptScreen::start() {
    ClientIdeSystem::Control(
        "onChannelInfo", [this](const ChannelObj& options) { Apply(options.safeSize); }, this);
}

void AdaptScreen::Apply(int s) {
    platform::RectTransform* form = rectTransform.get();
    if (!form) form = entity().getComponent<platform::RectTransform>();
    const float v = static_cast<float>(s);
    if (IsPortrait) {
        // Stored before the form check, so the size is kept even without a form.
        hight = s;
        if (!form) return;
        form->setOffsetMax({0.0f, v});
        form->setOffsetMin({0.0f, 0.0f});
    } else {
        width = s;
        if (!form) return;
        // A size of 80 gives offsets -80 and 80.
        form->setOffsetMax({-v, 0.0f});
        form->setOffsetMin({v, 0.0f});
    }
}
