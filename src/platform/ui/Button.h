#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

#include <glm/glm.hpp>

#include <span>
#include <string_view>

namespace platform {

// A clickable element: listeners on onClick() run when a pointer goes down and up on it while
// it is interactable (its own flag and its alpha groups). With the ColorTint transition its
// target graphic (the graphic on its entity unless set) is tinted by state.
//
// With a pressScale below 1 the button is drawn smaller while pressed and springs back with a
// small overshoot when let go, on the real clock (so it also shows while the game is paused).
// The bounce is drawn, not set on the transform: hit tests and tweens of its scale (pop-ins)
// are left alone. Keyboard and gamepad navigation mark one button as focused.
class Button : public Component, public PointerHandler {
    TANK_COMPONENT(Button)
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    template <class V>
    void describe(V& v) {
        v("interactable", interactable_);
        v("transition", transition_);
        v("colors", colors_);
        v("targetGraphic", targetGraphic_);
        v("pressScale", pressScale_);
    }

    static constexpr float kPressSeconds = 0.06f;   // down to pressScale
    static constexpr float kReleaseSeconds = 0.28f; // back to 1, overshooting a little

    UiEvent<>& onClick() { return onClick_; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Its own flag and every alpha group above it.
    bool isInteractable() const;
    State state() const;

    Transition transition() const { return transition_; }
    void setTransition(Transition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& c) { colors_ = c; }
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    float pressScale() const { return pressScale_; }
    void setPressScale(float s);
    // The scale the button is drawn at, about its centre, at a real time (seconds).
    float drawScale(double realTime) const;
    float drawScale() const;

    // Set by keyboard and gamepad navigation; shown as Highlighted and by a mark around it.
    bool focused() const { return focused_; }
    void setFocused(bool on);

    unsigned pointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit;
    }
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;
    void onPointerEnter(const PointerEvent&) override;
    void onPointerExit(const PointerEvent&) override;

    void awake() override { setPressScale(pressScale_); }
    void onEnable() override { applyTint(); }
    void onDisable() override;
    // Alpha groups change without telling, so the tint follows them every frame.
    void update() override { applyTint(); }

private:
    void applyTint();
    void press(bool down);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    UiEvent<> onClick_;
    int hovering_ = 0; // pointers over it
    bool pressed_ = false;
    bool focused_ = false;
    float pressScale_ = 1.0f;
    // Real time of the last press or release (negative: never), and the drawn scale then.
    double changedAt_ = -1.0;
    float changedFrom_ = 1.0f;
};

std::span<const std::string_view> enumNames(Button::Transition);

} // namespace platform
