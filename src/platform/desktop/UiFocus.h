#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace platform {
class World;
}

namespace platform::desktop {

// The button a gamepad or the keyboard acts on, marked focused (Button::focused). Only
// buttons a tap could reach count: active, interactable and topmost at their centre. Moving
// picks the nearest such button in a direction, favouring ones in line with the current
// one; stepping goes to the next or previous one in reading order.
class UiFocus {
public:
    // The focused button, after dropping one that can no longer be pressed; when there is
    // none, the first reachable button (top left first) is taken.
    Button* current(World& world);
    // Moves the focus by a direction on screen (+y up); false when nothing lies that way.
    bool move(World& world, glm::vec2 direction);
    // To the next (+1) or previous (-1) button in reading order, wrapping round.
    bool step(World& world, int direction);
    // The focused button's screen rectangle, for the highlight, if one is focused.
    std::optional<Rect> highlight() const;
    void clear() { focus(nullptr); }

private:
    void focus(Button* b);
    void candidates(World& world);
    static bool reachable(World& world, Button& b);

    Ref<Button> focused_;
    std::vector<Button*> buttons_;
};

} // namespace platform::desktop
