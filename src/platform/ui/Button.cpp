#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ease.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/ui/AlphaGroup.h"

#include <algorithm>
#include <cmath>

#include <array>

namespace platform {

std::span<const std::string_view> enumNames(Button::Transition) {
    static constexpr std::array<std::string_view, 2> names = {"None", "ColorTint"};
    return names;
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Lets go of a held button, since state() would otherwise return to Pressed once it is
    // interactable again.
    if (!on) press(false);
    applyTint();
}

bool Button::isInteractable() const {
    return interactable_ && AlphaGroup::interactableAt(entity());
}

Button::State Button::state() const {
    // The order of these tests is the priority: a held button under a non-interactable group shows
    // Disabled, not Pressed.
    if (!isInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovering_ > 0 || focused_) return State::Highlighted;
    return State::Normal;
}

void Button::setPressScale(float s) {
    pressScale_ = std::isfinite(s) ? std::clamp(s, 0.5f, 1.0f) : 1.0f;
}

void Button::setFocused(bool on) {
    focused_ = on;
    applyTint();
}

float Button::drawScale(double realTime) const {
    if (pressScale_ >= 1.0f || changedAt_ < 0.0) return 1.0f;
    const float since = float(std::max(0.0, realTime - changedAt_));
    if (pressed_) {
        const float t = applyEase(Ease::OutQuad, since / kPressSeconds);
        return changedFrom_ + (pressScale_ - changedFrom_) * t;
    }
    const float t = applyEase(Ease::OutBack, since / kReleaseSeconds);
    return changedFrom_ + (1.0f - changedFrom_) * t;
}

float Button::drawScale() const { return drawScale(world().time().realTime); }

void Button::press(bool down) {
    if (down == pressed_) return;
    if (pressScale_ < 1.0f) {
        const double now = world().time().realTime;
        // Sampled before changedAt_ and pressed_ change, because drawScale() reads both. A press
        // let go at 0.95 on its way to 0.9 therefore springs back from 0.95 without a jump.
        changedFrom_ = drawScale(now);
        changedAt_ = now;
    }
    pressed_ = down;
    applyTint();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return getComponent<Graphic>();
}

void Button::onPointerDown(const PointerEvent&) {
    if (isInteractable()) press(true);
}

void Button::onPointerUp(const PointerEvent&) { press(false); }

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick_.invoke();
}

void Button::onPointerEnter(const PointerEvent&) {
    ++hovering_;
    applyTint();
}

void Button::onPointerExit(const PointerEvent&) {
    // Exits can arrive after onDisable() has zeroed the count, so it is kept from going negative.
    if (hovering_ > 0) --hovering_;
    applyTint();
}

void Button::onDisable() {
    // Fields are reset directly because press(false) would start a release bounce.
    hovering_ = 0;
    pressed_ = false;
    focused_ = false;
    changedAt_ = -1.0; // shown again at its full size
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
    // The multiplier scales alpha too: a disabled alpha of 0.5 times 0.5 gives 0.25.
    g->setTint(c * colors_.multiplier);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Button)
