/*
 * Measures text by laying it out at a whole, clamped pixel size and scaling back: size 10.4 laid
 * out at 10 pixels is multiplied by 1.04.
 */
#include "platform/desktop/TtfTextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

glm::vec2 TtfTextMeasurer::measure(std::string_view utf8, float fontSize) const {
    if (!(fontSize > 0.0f)) return glm::vec2(0.0f);
    const int pixels = std::clamp(static_cast<int>(std::lround(fontSize)), FontLibrary::kMinPixels,
                                  FontLibrary::kMaxPixels);
    fonts_->layout(fonts_->resolve({}, nullptr), pixels, utf8, 0.0f, layout_);
    return layout_.size * (fontSize / float(pixels));
}

} // namespace platform::desktop
