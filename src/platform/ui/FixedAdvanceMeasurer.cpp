/*
 * Estimates text size in one pass over the UTF-8 bytes, tracking the current line's width and the
 * widest line so far.
 */
#include "platform/ui/FixedAdvanceMeasurer.h"

#include <algorithm>
#include <cstdint>

namespace platform {

glm::vec2 FixedAdvanceMeasurer::measure(std::string_view utf8, float fontSize) const {
    float widest = 0.0f;
    float line = 0.0f;
    int lines = utf8.empty() ? 0 : 1;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        std::uint32_t cp = lead;
        std::size_t len = 1;
        if (lead >= 0xF0) {
            len = 4;
            cp = lead & 0x07u;
        } else if (lead >= 0xE0) {
            len = 3;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            len = 2;
            cp = lead & 0x1Fu;
        }
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes E9. The bounds test
        // stops at a sequence cut off by the end of the text.
        for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3Fu);
        i += len;
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            // A trailing newline still counts as a line: "a\n" at size 10 measures 5 by 24.
            ++lines;
            continue;
        }
        line += cp < 0x1100 ? fontSize * 0.5f : fontSize;
    }
    widest = std::max(widest, line);
    return {widest, float(lines) * fontSize * 1.2f};
}

} // namespace platform
