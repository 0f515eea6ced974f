#include "platform/ui/CanvasScaler.h"

#include "platform/core/ComponentRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

std::span<const std::string_view> enumNames(CanvasScaler::ScaleMode) {
    static constexpr std::array<std::string_view, 2> names = {"ConstantPixelSize",
                                                              "ScaleWithScreenSize"};
    return names;
}

float CanvasScaler::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // The ratios below need positive sizes for their logarithms; the negated tests reject NaN too.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f))
        return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 2160x1920 screen against 1080x1920 has logs 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::scaleFactorFor(glm::vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (screen.x > screen.y && landscapeReferenceResolution.x > 0.0f &&
        landscapeReferenceResolution.y > 0.0f)
        return scaleFor(screen, landscapeReferenceResolution, 1.0f);
    return scaleFor(screen, referenceResolution, matchWidthOrHeight);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::CanvasScaler)
