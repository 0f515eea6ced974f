/*
 * Computes the drawn colour afresh on each call, so group changes need no notification.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Entity.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

glm::vec4 Graphic::drawColor() const {
    glm::vec4 c = color_ * tint_;
    // Alphas of 0.5 in colour, tint and one group give 0.125.
    c.w *= AlphaGroup::alphaAt(entity());
    return c;
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

} // namespace platform
