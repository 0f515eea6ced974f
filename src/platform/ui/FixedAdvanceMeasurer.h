#pragma once

#include "platform/ui/TextMeasurer.h"

namespace platform {

// A stand-in measurer for runs without fonts: every code point below U+1100 advances half
// the font size, wider scripts (CJK and beyond) the whole font size; lines are 1.2 font
// sizes high.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    glm::vec2 measure(std::string_view utf8, float fontSize) const override;
};

} // namespace platform
