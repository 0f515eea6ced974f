#include "platform/ui/TextLabel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UiSystem.h"

#include <array>

namespace platform {

std::span<const std::string_view> enumNames(TextAlignment) {
    static constexpr std::array<std::string_view, 9> names = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return names;
}

glm::vec2 TextLabel::preferredSize() const {
    return world().service<UiSystem>().textMeasurer().measure(text_, float(fontSize_));
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::TextLabel)
