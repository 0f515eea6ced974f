#pragma once

#include "platform/ui/Rect.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <span>

namespace platform {
class Entity;
class RectTransform;
} // namespace platform

// Where the game puts a native-ad card: the host sends texts and pictures, the place is ours.
// The card takes the largest free part of the screen that no control and no text of another
// canvas lies in (the panels open with it, the HUD), up to its natural size, as near the
// bottom centre as that allows, and clear of the dialog's pictures (its frame, its icons)
// too where that leaves it most of that size. What lies under a dialog's dimmer is out of play and
// may be covered. Where no part clear of the texts is big enough, the card keeps clear of the
// controls alone at its smallest size; where even that does not fit it is not shown at all.
// Everything is in screen pixels.
class AdCardLayout {
public:
    static constexpr std::size_t kMaxControls = 96; // more are ignored (and logged); texts too
    // Place takes up to three times as many: the controls, the texts and the pictures.
    static constexpr float kMinScale = 0.45f; // smaller, its texts could not be read

    struct Placement {
        bool fits = false;
        glm::vec2 center{0.0f};
        float scale = 0.0f; // of the card's natural size
    };

    // The card of natural size `card`, at most `maxScale` of it, on a `screen` with
    // `controls` on it; `margin` is kept from every control and from the screen's edges.
    static Placement Place(std::span<const platform::Rect> controls, const platform::Rect& screen,
                           glm::vec2 card, float margin, glm::vec2 preferred,
                           float maxScale = 1.0f);

    struct Found {
        std::size_t controls = 0;
        std::size_t texts = 0;
        std::size_t pictures = 0;
    };
    // The screen rectangles of the controls (elements answering pointer events, outside
    // alpha groups that let touches through), of the shown texts and of the other shown
    // pictures of every root canvas but `skip`'s, each at its resting size: the scale of show and
    // press animations is left out. Elements that cover most of the screen are neither. A dimmer (a
    // shown picture over nearly the whole screen that catches touches) drops everything drawn
    // before it.
    static Found Collect(const platform::Entity& skip,
                         std::array<platform::Rect, kMaxControls>& controls,
                         std::array<platform::Rect, kMaxControls>& texts,
                         std::array<platform::Rect, kMaxControls>& pictures);

    // Places (and scales) the card element on its canvas; shows it where it fits, hides it
    // where it does not. Returns whether it is shown.
    static bool Apply(platform::RectTransform& card, glm::vec2 naturalSize);

    // The resting screen rectangle of an element: its layout rectangle and the positions of
    // its parents, with no scale or rotation below its root canvas.
    static platform::Rect RestingRect(const platform::RectTransform& rect);
};
