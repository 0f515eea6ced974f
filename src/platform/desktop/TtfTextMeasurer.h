#pragma once

#include "platform/desktop/FontLibrary.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::desktop {

// Text sizes from the real default font, one canvas unit per pixel of the font size, with
// the same layout that draws the text (lines break only at '\n' here). The font library
// must outlive it.
class TtfTextMeasurer : public TextMeasurer {
public:
    explicit TtfTextMeasurer(FontLibrary& fonts) : fonts_(&fonts) {}
    glm::vec2 measure(std::string_view utf8, float fontSize) const override;

private:
    FontLibrary* fonts_;
    mutable FontLibrary::Layout layout_;
};

} // namespace platform::desktop
