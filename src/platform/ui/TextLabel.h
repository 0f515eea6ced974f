#pragma once

#include "platform/ui/Graphic.h"

#include <glm/glm.hpp>

#include <array>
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

// UTF-8 text drawn in the element's rectangle, optionally over a drop shadow and inside an
// outline (both off while their colour's alpha is 0). Widths and offsets are in the label's
// local units, like fontSize; the shadow offset's y is up.
class TextLabel : public Graphic {
    TANK_COMPONENT(TextLabel)
public:
    // A copy of the glyphs drawn under the text.
    struct EffectPass {
        glm::vec2 offset{0.0f};
        glm::vec4 color{0.0f};
    };
    // A shadow (a coarse ring under an outline) and a ring of outline copies, finer for
    // wide outlines.
    static constexpr int kMaxEffectPasses = 8 + 16;
    using EffectPasses = std::array<EffectPass, kMaxEffectPasses>;

    template <class V>
    void describe(V& v) {
        describeGraphic(v);
        v("text", text_);
        v("fontSize", fontSize_);
        v("alignment", alignment_);
        v("font", font_);
        v("outlineColor", outlineColor_);
        v("outlineWidth", outlineWidth_);
        v("shadowColor", shadowColor_);
        v("shadowOffset", shadowOffset_);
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

    const glm::vec4& outlineColor() const { return outlineColor_; }
    // As set, but at most a third of the font size: past that an outline swallows the letters.
    float outlineWidth() const;
    void setOutline(const glm::vec4& color, float width);
    const glm::vec4& shadowColor() const { return shadowColor_; }
    glm::vec2 shadowOffset() const { return shadowOffset_; }
    void setShadow(const glm::vec4& color, glm::vec2 offset);

    // The copies to draw before the text itself, in order (shadow first, outline over it),
    // each colour's alpha times `alpha` (the text's own drawn alpha); returns how many.
    int effectPasses(float alpha, EffectPasses& out) const;

    // The size the text needs, from the world's text measurer.
    glm::vec2 preferredSize() const;

    void awake() override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    std::string font_;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth_ = 0.0f;
    glm::vec4 shadowColor_{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset_{0.0f, 0.0f};
};

} // namespace platform
