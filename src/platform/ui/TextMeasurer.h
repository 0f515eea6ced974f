#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace platform {

// Lays out text for size queries. The desktop backend installs one that uses its fonts;
// headless runs use FixedAdvanceMeasurer.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height, in canvas units, of UTF-8 text set at a font size; lines break at '\n'.
    virtual glm::vec2 measure(std::string_view utf8, float fontSize) const = 0;
};

} // namespace platform
