/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Setters
 * for the value, the range and whole numbers go through set(), which shapes the value, stores it,
 * updates the visuals and then tells listeners if it changed. Pointer input takes the same path:
 * track() turns a screen point into a fraction of the track and passes it to setNormalizedValue().
 */
#include "platform/ui/Slider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/ui/AlphaGroup.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

std::span<const std::string_view> enumNames(Slider::Direction) {
    // Listed in the order of the Direction enumerators, so an enumerator's number indexes its
    // name; change both together.
    static constexpr std::array<std::string_view, 4> names = {"LeftToRight", "RightToLeft",
                                                              "BottomToTop", "TopToBottom"};
    return names;
}

float Slider::shaped(float v) const {
    if (!std::isfinite(v)) v = minValue_;
    // The range may run backwards, with minValue_ above maxValue_, but std::clamp needs its limits
    // in order.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    const float next = shaped(v);
    // Compared after shaping, so with whole numbers a drag from 2.1 to 2.3 stays at 2 and is not
    // reported.
    const bool changed = next != value_;
    value_ = next;
    updateVisuals();
    // Comes last so that a listener reading value() or the rectangles sees the new state.
    if (changed && notify) onValueChanged_.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A backwards one works: 7 between 10 and 0 gives -3 /
    // -10 = 0.3.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(minValue_ + (maxValue_ - minValue_) * n); }

// Shapes the current value again: 8 in 0..10 becomes 5 when the range shrinks to 0..5, and
// listeners hear it.
void Slider::setRange(float min, float max) {
    minValue_ = min;
    maxValue_ = max;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    updateVisuals();
}

bool Slider::isInteractable() const {
    return interactable_ && AlphaGroup::interactableAt(entity());
}

void Slider::setFillRect(RectTransform* r) {
    fillRect_ = r;
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
    handleRect_ = r;
    updateVisuals();
}

// describe() hands out the fields directly, so a value filled in that way has not been shaped yet.
// Listeners are not told of this correction.
void Slider::awake() { set(value_, false); }

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect_.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect_.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors make a point along the axis, so the handle's length there is its own size
        // delta. At 0.3 from right to left, both are 0.7.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->setAnchors(lo, hi);
    }
}

void Slider::track(const PointerEvent& e) {
    if (!isInteractable()) return;
    // The area the value runs along: the fill's parent, else the handle's, else the slider.
    const RectTransform* area = getComponent<RectTransform>();
    for (const RectTransform* part : {fillRect_.get(), handleRect_.get()}) {
        if (!part) continue;
        const Entity* parent = part->entity().parent();
        if (const RectTransform* p = parent ? parent->getComponent<RectTransform>() : nullptr) {
            area = p;
            break;
        }
    }
    if (!area) return;
    const auto local = area->screenToLocal(e.position);
    if (!local) return;
    const Rect r = area->rect();
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float span = r.max[axis] - r.min[axis];
    if (span <= 0.0f) return;
    // A pointer past either end stops at that end. On an area from -100 to 100, a local x of 50
    // gives 150 / 200 = 0.75, or 0.25 when reversed.
    float n = std::clamp(((*local)[axis] - r.min[axis]) / span, 0.0f, 1.0f);
    if (reversed) n = 1.0f - n;
    setNormalizedValue(n);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Slider)
