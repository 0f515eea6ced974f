#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

#include <span>
#include <string_view>

namespace platform {

// A value between minValue and maxValue shown by a fill rectangle (its anchors span the
// filled part of its parent) and an optional handle. While interactable, pressing or dragging
// along the fill's parent sets the value.
class Slider : public Component, public PointerHandler {
    TANK_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    template <class V>
    void describe(V& v) {
        v("minValue", minValue_);
        v("maxValue", maxValue_);
        v("wholeNumbers", wholeNumbers_);
        v("value", value_);
        v("interactable", interactable_);
        v("direction", direction_);
        v("fillRect", fillRect_);
        v("handleRect", handleRect_);
    }

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); listeners hear changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float n);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool isInteractable() const;

    RectTransform* fillRect() const { return fillRect_.get(); }
    void setFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void setHandleRect(RectTransform* r);

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    unsigned pointerEvents() const override { return kPointerDown | kPointerDrag; }
    void onPointerDown(const PointerEvent& e) override { track(e); }
    void onPointerDrag(const PointerEvent& e) override { track(e); }

    void awake() override;

private:
    float shaped(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void track(const PointerEvent& e);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    bool interactable_ = true;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    UiEvent<float> onValueChanged_;
};

std::span<const std::string_view> enumNames(Slider::Direction);

} // namespace platform
