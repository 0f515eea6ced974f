#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <span>
#include <string_view>

namespace platform {

// How a canvas on the same entity turns screen pixels into canvas units.
class CanvasScaler : public Component {
    TANK_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    template <class V>
    void describe(V& v) {
        v("scaleMode", scaleMode);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("scaleFactor", scaleFactor);
        v("landscapeReferenceResolution", landscapeReferenceResolution);
    }

    // Scale for a screen against a reference resolution: the width ratio at match 0, the
    // height ratio at match 1, and in between their lerp in log space (so a screen twice as
    // wide and half as high as the reference gives 1 at match 0.5).
    static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);
    // Canvas units per screen pixel inverse: screen pixels per canvas unit. On a landscape
    // screen (wider than high) a scaler with a landscape reference matches its height: a
    // phone's design scaled by width would leave a wide window's texts tiny.
    float scaleFactorFor(glm::vec2 screen) const;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;              // 0 width, 1 height
    float scaleFactor = 1.0f;                     // for ConstantPixelSize
    glm::vec2 landscapeReferenceResolution{0.0f}; // none: the one reference in every orientation
};

std::span<const std::string_view> enumNames(CanvasScaler::ScaleMode);

} // namespace platform
