/*
 * Keeps a label's font size, outline and shadow within usable ranges and turns the two effects
 * into a list of offset, coloured copies of the glyphs. The setters tidy their input, and awake()
 * sends the fields through them once more because describe() fills them directly. The outline's
 * upper limit depends on the font size, so it is applied on reading, by outlineWidth(), which
 * effectPasses() uses too.
 */
#include "platform/ui/TextLabel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

std::span<const std::string_view> enumNames(TextAlignment) {
    // In the order of the TextAlignment enumerators, so an enumerator's number indexes its name.
    static constexpr std::array<std::string_view, 9> names = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return names;
}

namespace {

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

void TextLabel::setOutline(const glm::vec4& color, float width) {
    outlineColor_ = color;
    // Limited where it is read, so a later font size is also respected.
    outlineWidth_ = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
}

// A stored width of 8 reads as 4 at font size 12 and as 8 again at size 30.
float TextLabel::outlineWidth() const { return std::min(outlineWidth_, float(fontSize_) / 3.0f); }

void TextLabel::setShadow(const glm::vec4& color, glm::vec2 offset) {
    shadowColor_ = color;
    // One component that is not finite drops the whole offset, and without an offset
    // effectPasses() adds no shadow.
    shadowOffset_ = finite(offset) ? offset : glm::vec2(0.0f);
}

void TextLabel::awake() {
    setFontSize(fontSize_);
    setOutline(outlineColor_, outlineWidth_);
    setShadow(shadowColor_, shadowOffset_);
}

// Fills out from the front and leaves entries past the returned count untouched. The most it
// writes is 8 shadow and 16 outline copies, exactly kMaxEffectPasses, so raising a copy count
// means raising that constant.
int TextLabel::effectPasses(float alpha, EffectPasses& out) const {
    int n = 0;
    const float outlineAlpha = outlineColor_.w * alpha;
    const float width = outlineWidth();
    const bool outline = width > 0.0f && outlineAlpha > 0.0f;
    auto ring = [&](glm::vec2 centre, int copies, const glm::vec4& color) {
        for (int i = 0; i < copies; ++i) {
            // Spreads the copies evenly around the circle, starting at the right: of eight, number
            // 2 sits at a quarter turn, straight above the centre.
            const float a = float(i) * 2.0f * std::numbers::pi_v<float> / float(copies);
            out[std::size_t(n++)] = {centre + glm::vec2(std::cos(a), std::sin(a)) * width, color};
        }
    };
    const glm::vec4 shadow(glm::vec3(shadowColor_), shadowColor_.w * alpha);
    if (shadow.w > 0.0f && shadowOffset_ != glm::vec2(0.0f)) {
        // Under an outline the shadow is the outlined shape, moved, or the ring would hide it.
        if (outline)
            ring(shadowOffset_, 8, shadow);
        else
            out[std::size_t(n++)] = {shadowOffset_, shadow};
    }
    // Eight copies close a thin ring; a wide one needs sixteen to stay round.
    if (outline)
        ring(glm::vec2(0.0f), width > 2.5f ? 16 : 8, {glm::vec3(outlineColor_), outlineAlpha});
    return n;
}

glm::vec2 TextLabel::preferredSize() const {
    return world().service<UiSystem>().textMeasurer().measure(text_, float(fontSize_));
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::TextLabel)
