#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// A content rectangle seen through a viewport (the scroll view's own rectangle unless set).
// Normalised positions run 0..1 over the part of the content that does not fit: vertical 1
// shows the top, 0 the bottom; horizontal 0 shows the left edge. Dragging moves the content
// along the enabled axes, kept within its bounds.
class ScrollView : public Component, public PointerHandler {
    TANK_COMPONENT(ScrollView)
public:
    template <class V>
    void describe(V& v) {
        v("content", content_);
        v("viewport", viewport_);
        v("horizontal", horizontal_);
        v("vertical", vertical_);
    }

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* c) { content_ = c; }
    RectTransform* viewport() const;
    void setViewport(RectTransform* v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }

    float verticalNormalizedPosition() const { return normalized(1); }
    void setVerticalNormalizedPosition(float v) { setNormalized(1, v); }
    float horizontalNormalizedPosition() const { return normalized(0); }
    void setHorizontalNormalizedPosition(float v) { setNormalized(0, v); }

    unsigned pointerEvents() const override { return kPointerDrag; }
    void onPointerDrag(const PointerEvent& e) override;

private:
    // The content's bounds in the viewport's local space.
    bool bounds(Rect& view, Rect& content) const;
    float normalized(int axis) const;
    void setNormalized(int axis, float v);
    // Moves the content by a distance in the viewport's local space.
    void moveContent(glm::vec2 viewDelta);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
};

} // namespace platform
