#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <string_view>

namespace platform {

class World;

// The on-screen joystick, on the entity tagged "MoveBar": a background (its own rectangle
// unless set) and a handle. A press inside it and the drag that follows give a value with
// each axis in -1..1 and length at most 1: the offset from the background's centre over its
// half size, with axes left out per axisOptions and values whose length is within deadZone
// read as zero. The handle follows (handleRange half sizes at full tilt) and both snap back
// on release. An external value (keyboard, gamepad, a session's "stick") is shaped the
// same way and holds while no finger drags.
// Floating: the background is a separate rectangle inside the joystick's own, which is then
// only the zone a finger may go down in; the background jumps to centre on the finger and goes
// back to its rest place on release, so the stick is always under the thumb.
class Joystick : public Component, public PointerHandler {
    TANK_COMPONENT(Joystick)
public:
    enum class AxisOptions { Both, Horizontal, Vertical };
    static constexpr std::string_view kTag = "MoveBar";

    template <class V>
    void describe(V& v) {
        v("handleRange", handleRange);
        v("deadZone", deadZone);
        v("axisOptions", axisOptions);
        v("floating", floating);
        v("background", background_);
        v("handle", handle_);
    }

    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool floating = false;

    // The joystick on the active entity tagged "MoveBar", or null.
    static Joystick* find(World& world);
    // The same for a caller asking every frame: the one kept from its last call while that is
    // still on an active entity tagged "MoveBar", else a search over every entity (whose
    // answer is kept).
    static Joystick* find(World& world, Ref<Joystick>& kept);
    // The value for a raw offset (in half sizes of the background).
    static glm::vec2 shape(glm::vec2 raw, float deadZone, AxisOptions axes);

    float horizontal() const { return value().x; }
    float vertical() const { return value().y; }
    glm::vec2 value() const;
    bool isDragging() const { return dragging_; }

    void setExternalValue(glm::vec2 raw);
    void clearExternalValue();

    RectTransform* background() const;
    void setBackground(RectTransform* r) { background_ = r; }
    RectTransform* handle() const { return handle_.get(); }
    void setHandle(RectTransform* r) { handle_ = r; }

    unsigned pointerEvents() const override { return kPointerDown | kPointerDrag | kPointerUp; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

private:
    void track(glm::vec2 screen);
    void placeHandle();
    // Floating: centres the background on the screen point, or puts it back to rest.
    void moveBackgroundTo(glm::vec2 screen);
    void restBackground();

    Ref<RectTransform> background_;
    Ref<RectTransform> handle_;
    glm::vec2 drag_{0.0f};
    std::optional<glm::vec2> external_;
    std::optional<glm::vec2> rest_; // the floating background's anchored position at rest
    bool dragging_ = false;
    int finger_ = -1;
};

std::span<const std::string_view> enumNames(Joystick::AxisOptions);

} // namespace platform
