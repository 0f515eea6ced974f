#pragma once

#include <glm/glm.hpp>

#include <span>
#include <string_view>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
std::span<const std::string_view> enumNames(TouchPhase);

// One finger on the screen during one frame, in screen pixels (origin lower left, y up).
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1; // quick taps in a row at about the same place
};

} // namespace platform
