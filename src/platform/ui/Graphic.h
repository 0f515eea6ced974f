#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {

class RectTransform;

// Base of drawn UI elements (images, text labels): a colour, a raycast-target flag that
// makes the element's rectangle catch pointers, and a tint that selectables (buttons) set.
// The colour drawn is colour x tint, with alpha further multiplied by the alpha groups above.
class Graphic : public Component {
public:
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& c) { color_ = c; }
    void setAlpha(float a) { color_.w = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    const glm::vec4& tint() const { return tint_; }
    void setTint(const glm::vec4& t) { tint_ = t; }

    // Colour x tint x the alpha of the alpha groups above.
    glm::vec4 drawColor() const;
    RectTransform* rectTransform() const;

protected:
    template <class V>
    void describeGraphic(V& v) {
        v("color", color_);
        v("raycastTarget", raycastTarget_);
    }

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
};

} // namespace platform
