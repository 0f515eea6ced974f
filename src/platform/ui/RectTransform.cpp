/*
 * Turns anchors, pivot, anchored position and size delta into rectangles and into the Transform's
 * local x/y, and maps between the element's plane and the screen. Sizes are worked out on demand
 * by climbing the parents, while positions are written by refresh(). The Transform can also be
 * moved from outside, so refresh() remembers what it wrote and anchoredPosition() reads a
 * difference from that as a new anchored position. Setters change their fields and then lay out
 * the subtree through refreshTree().
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"

#include <algorithm>
#include <cmath>

namespace platform {

// With a parent from (-100, -50) to (100, 50), both anchors and the pivot at 0.5, no offset and a
// size delta of (100, 40), the anchor point is (0, 0) and the result runs from (-50, -20) to (50,
// 20).
Rect RectTransform::layout(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    const glm::vec2 lo = parent.min + anchorMin * parent.size();
    const glm::vec2 hi = parent.min + anchorMax * parent.size();
    const glm::vec2 size = (hi - lo) + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const glm::vec2 min = pivotAt - pivot * size;
    return {min, min + size};
}

glm::vec2 RectTransform::anchorReference(const Rect& parent) const {
    const glm::vec2 lo = parent.min + anchorMin_ * parent.size();
    const glm::vec2 hi = parent.min + anchorMax_ * parent.size();
    return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3& p = transform().localPosition();
    const glm::vec2 local(p.x, p.y);
    // Subtracting the reference of the same refresh turns an outside move back into an anchored
    // position: reference (10, 0) and local (35, 5) give (25, 5).
    if (synced_ && local != syncedLocal_) return local - syncedReference_;
    return anchoredPosition_;
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::setAnchorMin(glm::vec2 v) { setAnchors(v, anchorMax_); }
void RectTransform::setAnchorMax(glm::vec2 v) { setAnchors(anchorMin_, v); }

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    absorb();
    anchorMin_ = min;
    anchorMax_ = max;
    refreshTree();
}

void RectTransform::setPivot(glm::vec2 v) {
    absorb();
    pivot_ = v;
    refreshTree();
}

void RectTransform::setAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    synced_ = false; // the new value wins over any move through the Transform
    refreshTree();
}

void RectTransform::setSizeDelta(glm::vec2 v) {
    absorb();
    sizeDelta_ = v;
    refreshTree();
}

void RectTransform::setOffsetMin(glm::vec2 v) {
    // A pending outside move has to be taken in before anchoredPosition_ is adjusted, or the
    // absorb() inside refresh() would overwrite the adjustment.
    absorb();
    const glm::vec2 d = v - offsetMin();
    // With pivot 0.5, size delta 100 and position 0, moving the lower offset from -50 to -30 gives
    // d = 20, size delta 80 and position 10; the upper offset stays 10 + 40 = 50.
    sizeDelta_ -= d;
    anchoredPosition_ += d * (glm::vec2(1.0f) - pivot_);
    refreshTree();
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    absorb();
    const glm::vec2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    refreshTree();
}

void RectTransform::setSize(glm::vec2 size) {
    const glm::vec2 parentSize = parentRect().size();
    // The inverse of sizeIn(): in a parent 400 wide with anchors 0 and 1, a width of 300 needs a
    // size delta of -100.
    setSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

glm::vec2 RectTransform::size() const {
    const Entity* parent = entity().parent();
    // The climb ends at the first parent without a RectTransform, which counts as size zero, so
    // the size there is sizeDelta alone.
    const RectTransform* p = parent ? parent->getComponent<RectTransform>() : nullptr;
    return sizeIn(p ? p->size() : glm::vec2(0.0f));
}

Rect RectTransform::rect() const { return rectOfSize(size()); }

Rect RectTransform::parentRect() const {
    const Entity* parent = entity().parent();
    const RectTransform* p = parent ? parent->getComponent<RectTransform>() : nullptr;
    return p ? p->rect() : Rect{};
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = transform().localToWorld();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

Rect RectTransform::screenRect() const {
    const auto corners = worldCorners();
    Rect out{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const glm::vec3& c : corners) {
        out.min = glm::min(out.min, glm::vec2(c));
        out.max = glm::max(out.max, glm::vec2(c));
    }
    return out;
}

glm::vec2 RectTransform::screenCenter() const {
    const Rect r = rect();
    const glm::vec2 c = r.center();
    return glm::vec2(transform().localToWorld() * glm::vec4(c, 0.0f, 1.0f));
}

std::optional<glm::vec2> RectTransform::screenToLocal(glm::vec2 screen) const {
    // Solve world.xy = M * (x, y, 0, 1) for the element's plane.
    const glm::mat4 m = transform().localToWorld();
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    // The z of the plane is 0, so two equations in x and y remain. Their determinant vanishes when
    // an axis is scaled to zero or the element is turned edge-on, and the division below would
    // then fail.
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const float px = screen.x - m[3][0];
    const float py = screen.y - m[3][1];
    return glm::vec2((d * px - b * py) / det, (a * py - c * px) / det);
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) const {
    const auto local = screenToLocal(screen);
    return local && rect().contains(*local);
}

void RectTransform::refresh() { refresh(parentRect()); }

void RectTransform::refresh(const Rect& parent) {
    absorb();
    const glm::vec2 reference = anchorReference(parent);
    const glm::vec2 want = reference + anchoredPosition_;
    const glm::vec3& p = transform().localPosition();
    if (p.x != want.x || p.y != want.y) transform().setLocalPosition({want.x, want.y, p.z});
    syncedLocal_ = want;
    syncedReference_ = reference;
    synced_ = true;
}

void RectTransform::refreshTree() {
    refresh();
    auto below = [](auto& self, const Entity& e) -> void {
        for (Entity* child : e.children()) {
            // Skips the whole subtree of a child being destroyed. A child without a RectTransform
            // is still descended into, since elements may sit below it.
            if (child->isDestroying()) continue;
            if (RectTransform* rt = child->getComponent<RectTransform>()) rt->refresh();
            self(self, *child);
        }
    };
    below(below, entity());
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::RectTransform)
