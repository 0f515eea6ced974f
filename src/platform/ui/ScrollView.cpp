/*
 * Scrolls a content rectangle behind a viewport, by dragging or by a normalised position. bounds()
 * brings both rectangles into the viewport's local space, where the positions and limits are
 * worked out. Both ways of scrolling end in moveContent(), which converts the distance to the
 * content's parent space and changes its anchored position. No scroll position is stored: it is
 * derived from the current layout on each read.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"

#include <algorithm>
#include <cmath>

namespace platform {

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return getComponent<RectTransform>();
}

// False, with both outputs untouched, when there is no content or no viewport. Otherwise
// contentBounds is the axis-aligned box around the four corners, so rotated content counts with
// its full extent.
bool ScrollView::bounds(Rect& view, Rect& contentBounds) const {
    const RectTransform* vp = viewport();
    const RectTransform* c = content_.get();
    if (!vp || !c) return false;
    view = vp->rect();
    const glm::mat4 toView = vp->transform().worldToLocal();
    bool first = true;
    for (const glm::vec3& w : c->worldCorners()) {
        const glm::vec2 p(toView * glm::vec4(w, 1.0f));
        if (first) {
            contentBounds = {p, p};
            first = false;
        }
        contentBounds.min = glm::min(contentBounds.min, p);
        contentBounds.max = glm::max(contentBounds.max, p);
    }
    return true;
}

float ScrollView::normalized(int axis) const {
    Rect view, content;
    if (!bounds(view, content)) return 0.0f;
    const float hidden = content.size()[axis] - view.size()[axis];
    // Content as large as the viewport has nothing to scroll and would divide by almost zero, so
    // the answer is just the side it is shifted to.
    if (std::abs(hidden) < 1e-4f) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    // With a view from -50 to 50 and content from -250 to 50, this is 200 / 200 = 1, the top. For
    // smaller content both parts change sign together, so aligned tops still give 1.
    return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollView::setNormalized(int axis, float v) {
    Rect view, content;
    if (!bounds(view, content) || !std::isfinite(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    const float hidden = content.size()[axis] - view.size()[axis];
    const float wantMin = view.min[axis] - v * hidden;
    glm::vec2 delta(0.0f);
    delta[axis] = wantMin - content.min[axis];
    moveContent(delta);
}

void ScrollView::moveContent(glm::vec2 viewDelta) {
    RectTransform* c = content_.get();
    const RectTransform* vp = viewport();
    if (!c || !vp) return;
    // The same distance in the space the content's anchored position lives in.
    const glm::vec4 world = vp->transform().localToWorld() * glm::vec4(viewDelta, 0.0f, 0.0f);
    glm::vec2 local(world);
    if (const Entity* parent = c->entity().parent())
        local = glm::vec2(parent->transform().worldToLocal() * world);
    c->setAnchoredPosition(c->anchoredPosition() + local);
}

void ScrollView::onPointerDrag(const PointerEvent& e) {
    const RectTransform* vp = viewport();
    if (!vp || !content_) return;
    const auto now = vp->screenToLocal(e.position);
    // Both points go through the same matrix, so their difference is the drag in viewport units
    // whatever the canvas scale.
    const auto before = vp->screenToLocal(e.position - e.delta);
    if (!now || !before) return;
    glm::vec2 d = *now - *before;
    if (!horizontal_) d.x = 0.0f;
    if (!vertical_) d.y = 0.0f;
    Rect view, content;
    if (!bounds(view, content)) return;
    // Keep the content covering the viewport (or inside it, when it is the smaller one).
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0f) continue;
        // With a view from -50 to 50 and content from -250 to 50, the limits are 0 and 200: the
        // content can go up by 200 but not down. If a gap is already showing, both limits share a
        // sign and the next drag along this axis closes it.
        const float lo =
            std::min(view.min[axis] - content.min[axis], view.max[axis] - content.max[axis]);
        const float hi =
            std::max(view.min[axis] - content.min[axis], view.max[axis] - content.max[axis]);
        d[axis] = std::clamp(d[axis], lo, hi);
    }
    moveContent(d);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::ScrollView)
