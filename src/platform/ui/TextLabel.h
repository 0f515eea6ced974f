#pragma once

#include "platform/ui/Graphic.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::span<const std::string_view> enumNames(TextAlignment);

// UTF-8 text drawn in the element's rectangle.
class TextLabel : public Graphic {
    TANK_COMPONENT(TextLabel)
public:
    template <class V>
    void describe(V& v) {
        describeGraphic(v);
        v("text", text_);
        v("fontSize", fontSize_);
        v("alignment", alignment_);
        v("font", font_);
    }

    const std::string& text() const { return text_; }
    void setText(std::string_view text) { text_.assign(text.data(), text.size()); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    // Resource path of a font; empty for the default font.
    const std::string& font() const { return font_; }
    void setFont(std::string_view path) { font_ = std::string(path); }

    // The size the text needs, from the world's text measurer.
    glm::vec2 preferredSize() const;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    std::string font_;
};

} // namespace platform
