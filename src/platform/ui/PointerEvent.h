#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace platform {

class Entity;

// The kinds of pointer events, as bits so a handler can name the ones it answers.
enum PointerEventKind : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kPointerDrag = 1u << 5,
};

// One pointer event, in screen pixels (origin lower left, y up).
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f}; // where the pointer went down
    glm::vec2 delta{0.0f};         // movement since the pointer's last event
    Ref<Entity> hit;               // topmost element under the pointer, if any
    Ref<Entity> pressed;           // the element that took the press, if any
};

} // namespace platform
