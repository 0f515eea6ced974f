/*
 * Flips the state and its graphics before listeners run, with clicks and setIsOn sharing one path.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"

namespace platform {

void Toggle::setIsOn(bool on) {
    // An equal value ends here, so a listener that sets the value it was just given starts no
    // endless loop.
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged_.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    show();
}

void Toggle::onPointerClick(const PointerEvent&) {
    const Button* b = getComponent<Button>();
    if (b ? !b->isInteractable() : !AlphaGroup::interactableAt(entity())) return;
    setIsOn(!isOn_);
}

void Toggle::show() {
    if (Entity* e = onGraphic_.get()) e->setActive(isOn_);
    if (Entity* e = offGraphic_.get()) e->setActive(!isOn_);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Toggle)
