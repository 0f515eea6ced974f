#include "platform/input/Joystick.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"

#include <array>
#include <cmath>

namespace platform {

std::span<const std::string_view> enumNames(Joystick::AxisOptions) {
    static constexpr std::array<std::string_view, 3> names = {"Both", "Horizontal", "Vertical"};
    return names;
}

Joystick* Joystick::find(World& world) {
    Entity* e = world.findWithTag(kTag);
    return e ? e->getComponent<Joystick>() : nullptr;
}

Joystick* Joystick::find(World& world, Ref<Joystick>& kept) {
    if (Joystick* j = kept.get(); j && !j->isDestroying()) {
        const Entity& e = j->entity();
        if (!e.isDestroying() && e.activeInHierarchy() && e.tag() == kTag) return j;
    }
    Joystick* found = find(world);
    kept = found;
    return found;
}

glm::vec2 Joystick::shape(glm::vec2 raw, float deadZone, AxisOptions axes) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return glm::vec2(0.0f);
    // The unused axis is dropped before measuring, so (3, 4) gives (0.6, 0.8) for Both but (1, 0)
    // for Horizontal. Past the dead zone nothing is rescaled: with deadZone 0.2, a length of 0.25
    // stays 0.25.
    if (axes == AxisOptions::Horizontal) raw.y = 0.0f;
    if (axes == AxisOptions::Vertical) raw.x = 0.0f;
    const float length = glm::length(raw);
    if (length <= deadZone || length == 0.0f) return glm::vec2(0.0f);
    return length > 1.0f ? raw / length : raw;
}

glm::vec2 Joystick::value() const {
    if (dragging_) return drag_;
    return external_ ? shape(*external_, deadZone, axisOptions) : glm::vec2(0.0f);
}

void Joystick::setExternalValue(glm::vec2 raw) {
    external_ = raw;
    placeHandle();
}

void Joystick::clearExternalValue() {
    external_.reset();
    placeHandle();
}

RectTransform* Joystick::background() const {
    if (RectTransform* b = background_.get()) return b;
    return getComponent<RectTransform>();
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (dragging_) return; // one finger at a time
    dragging_ = true;
    finger_ = e.pointerId;
    // Moved before track, which measures the offset from the background's new place.
    if (floating) moveBackgroundTo(e.position);
    track(e.position);
}

void Joystick::onPointerDrag(const PointerEvent& e) {
    if (dragging_ && e.pointerId == finger_) track(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != finger_) return;
    dragging_ = false;
    finger_ = -1;
    drag_ = glm::vec2(0.0f);
    restBackground();
    placeHandle();
}

// Ends a drag whichever finger holds it. The external value stays and shows again at once.
void Joystick::onDisable() {
    dragging_ = false;
    finger_ = -1;
    drag_ = glm::vec2(0.0f);
    restBackground();
    placeHandle();
}

void Joystick::moveBackgroundTo(glm::vec2 screen) {
    RectTransform* bg = background_.get();
    if (!bg || bg == getComponent<RectTransform>()) return; // the zone itself never moves
    const Entity* parent = bg->entity().parent();
    const RectTransform* space = parent ? parent->getComponent<RectTransform>() : nullptr;
    if (!space) return;
    // Both points are taken into the parent's space so their difference can be added to the
    // anchored position: centre (100, 100) and finger (130, 90) shift it by (30, -10).
    const auto to = space->screenToLocal(screen);
    const auto from = space->screenToLocal(bg->screenCenter());
    if (!to || !from) return;
    // Recorded only on the first move, so a displaced position never replaces the rest place.
    if (!rest_) rest_ = bg->anchoredPosition();
    bg->setAnchoredPosition(bg->anchoredPosition() + (*to - *from));
}

void Joystick::restBackground() {
    if (!rest_) return;
    if (RectTransform* bg = background_.get()) bg->setAnchoredPosition(*rest_);
    rest_.reset();
}

void Joystick::track(glm::vec2 screen) {
    const RectTransform* bg = background();
    if (!bg) return;
    const auto local = bg->screenToLocal(screen);
    const Rect r = bg->rect();
    const glm::vec2 half = r.size() * 0.5f;
    // An empty rectangle would mean dividing by zero; drag_ keeps its last value instead.
    if (!local || half.x <= 0.0f || half.y <= 0.0f) return;
    drag_ = shape((*local - r.center()) / half, deadZone, axisOptions);
    placeHandle();
}

void Joystick::placeHandle() {
    RectTransform* h = handle_.get();
    const RectTransform* bg = background();
    if (!h || !bg) return;
    // On a background 200 wide, value 0.5 with handleRange 1 gives an anchored x of 50.
    h->setAnchoredPosition(value() * bg->size() * 0.5f * handleRange);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Joystick)
