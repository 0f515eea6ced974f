#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// A two-state switch: a click flips isOn (while the Button on its entity, if any, is
// interactable, and without one while its alpha groups allow it) and shows onGraphic or offGraphic,
// whichever matches. Listeners hear each change of state.
class Toggle : public Component, public PointerHandler {
    TANK_COMPONENT(Toggle)
public:
    template <class V>
    void describe(V& v) {
        v("isOn", isOn_);
        v("onGraphic", onGraphic_);
        v("offGraphic", offGraphic_);
    }

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    unsigned pointerEvents() const override { return kPointerClick; }
    void onPointerClick(const PointerEvent&) override;

    void awake() override { show(); }

private:
    void show();

    bool isOn_ = false;
    Ref<Entity> onGraphic_;
    Ref<Entity> offGraphic_;
    UiEvent<bool> onValueChanged_;
};

} // namespace platform
