#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/ui/AlphaGroup.h"

#include <array>

namespace platform {

std::span<const std::string_view> enumNames(Button::Transition) {
    static constexpr std::array<std::string_view, 2> names = {"None", "ColorTint"};
    return names;
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    applyTint();
}

bool Button::isInteractable() const {
    return interactable_ && AlphaGroup::interactableAt(entity());
}

Button::State Button::state() const {
    if (!isInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovering_ > 0) return State::Highlighted;
    return State::Normal;
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return getComponent<Graphic>();
}

void Button::onPointerDown(const PointerEvent&) {
    if (!isInteractable()) return;
    pressed_ = true;
    applyTint();
}

void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick_.invoke();
}

void Button::onPointerEnter(const PointerEvent&) {
    ++hovering_;
    applyTint();
}

void Button::onPointerExit(const PointerEvent&) {
    if (hovering_ > 0) --hovering_;
    applyTint();
}

void Button::onDisable() {
    hovering_ = 0;
    pressed_ = false;
    applyTint();
}

void Button::applyTint() {
    if (transition_ != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    glm::vec4 c = colors_.normal;
    switch (state()) {
    case State::Normal:
        break;
    case State::Highlighted:
        c = colors_.highlighted;
        break;
    case State::Pressed:
        c = colors_.pressed;
        break;
    case State::Disabled:
        c = colors_.disabled;
        break;
    }
    g->setTint(c * colors_.multiplier);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Button)
