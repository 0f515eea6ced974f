#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>

namespace platform {

// The layout of a UI element, beside its entity's Transform. Anchors are fractions of the
// parent's rectangle; the pivot is a fraction of this one. The element's size is the anchored
// span of the parent plus sizeDelta; anchoredPosition places the pivot relative to the anchor
// point (the anchors' span lerped by the pivot).
//
// The Transform's local x/y follow from this layout (the canvas lays it out every frame and
// on every change here); moving the Transform directly (a tween, game code) moves
// anchoredPosition with it. Under a canvas, world x/y are screen pixels (origin lower left).
class RectTransform : public Component {
    TANK_COMPONENT(RectTransform)
public:
    template <class V>
    void describe(V& v) {
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("anchoredPosition", anchoredPosition_);
        v("sizeDelta", sizeDelta_);
    }

    // The rectangle, in the parent's local space (its pivot at the origin), of an element with
    // these settings inside a parent whose local rectangle is parentRect.
    static Rect layout(const Rect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    // Corner offsets from the anchors: lower-left corner minus the lower-left anchor point,
    // upper-right corner minus the upper-right anchor point.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    // Setting anchors, pivot or size keeps anchoredPosition; setting a corner offset keeps
    // the other corner where it is.
    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 v);
    void setAnchoredPosition(glm::vec2 v);
    void setSizeDelta(glm::vec2 v);
    void setOffsetMin(glm::vec2 v);
    void setOffsetMax(glm::vec2 v);
    // Sets sizeDelta so that the element has this size with its current anchors.
    void setSize(glm::vec2 size);

    // Width and height in the parent's units.
    glm::vec2 size() const;
    // In this element's local space: the pivot at the origin.
    Rect rect() const;
    // The parent's local rectangle; empty at its origin when the parent has no RectTransform.
    Rect parentRect() const;
    // The four corners in world space (screen pixels under a canvas): lower left, upper left,
    // upper right, lower right.
    std::array<glm::vec3, 4> worldCorners() const;
    // The smallest screen rectangle holding the element (its rotation and scale included).
    Rect screenRect() const;
    glm::vec2 screenCenter() const;
    // The local point seen at a screen point, looking along the screen's depth; empty when
    // the element is scaled to nothing.
    [[nodiscard]] std::optional<glm::vec2> screenToLocal(glm::vec2 screen) const;
    bool containsScreenPoint(glm::vec2 screen) const;

    // Brings the Transform's local x/y in line with the layout; the canvas calls it every
    // frame, top down.
    void refresh();
    // The same with the parent's rectangle at hand: a pass down the tree knows it already.
    void refresh(const Rect& parent);
    // size() and rect() for a parent of the given size.
    glm::vec2 sizeIn(glm::vec2 parentSize) const {
        return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    }
    Rect rectOfSize(glm::vec2 s) const {
        const glm::vec2 min = -pivot_ * s;
        return {min, min + s};
    }
    // The same for this element and everything below it; every setter here does it.
    void refreshTree();

    void awake() override { refresh(); }
    void onEnable() override { refresh(); }

private:
    friend class Canvas;
    // Takes in a move made through the Transform since the last refresh.
    void absorb() {
        anchoredPosition_ = anchoredPosition();
        synced_ = false;
    }
    glm::vec2 anchorReference(const Rect& parent) const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    // What the last refresh wrote, to tell moves made through the Transform.
    glm::vec2 syncedLocal_{0.0f};
    glm::vec2 syncedReference_{0.0f};
    bool synced_ = false;
};

} // namespace platform
