#include "platform/ui/LandscapeLayout.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform {

namespace {

bool given(glm::vec2 v) { return !std::isnan(v.x) && !std::isnan(v.y); }

} // namespace

void LandscapeLayout::awake() {
    if (const auto* rt = entity().getComponent<RectTransform>()) {
        upright_.anchorMin = rt->anchorMin();
        upright_.anchorMax = rt->anchorMax();
        upright_.pivot = rt->pivot();
        upright_.anchoredPosition = rt->anchoredPosition();
        upright_.sizeDelta = rt->sizeDelta();
    }
    upright_.scale = entity().transform().localScale().x;
    if (const auto* label = entity().getComponent<TextLabel>())
        upright_.fontSize = label->fontSize();
    apply();
}

void LandscapeLayout::apply() {
    const glm::vec2 screen = world().service<UiSystem>().screenSize();
    const int want = screen.x > screen.y ? 1 : 0;
    if (want == applied_) return;
    // The first upright frame has nothing to undo.
    if (want == 1)
        set(landscape_, landscape_);
    else if (applied_ == 1)
        set(upright_, landscape_);
    applied_ = want;
}

void LandscapeLayout::set(const Values& v, const Values& which) {
    if (auto* rt = entity().getComponent<RectTransform>()) {
        if (given(which.anchorMin) && given(which.anchorMax))
            rt->setAnchors(v.anchorMin, v.anchorMax);
        else if (given(which.anchorMin))
            rt->setAnchorMin(v.anchorMin);
        else if (given(which.anchorMax))
            rt->setAnchorMax(v.anchorMax);
        if (given(which.pivot)) rt->setPivot(v.pivot);
        if (given(which.sizeDelta)) rt->setSizeDelta(v.sizeDelta);
        if (given(which.anchoredPosition)) rt->setAnchoredPosition(v.anchoredPosition);
    }
    if (!std::isnan(which.scale)) {
        glm::vec3 s = entity().transform().localScale();
        s.x = s.y = v.scale;
        entity().transform().setLocalScale(s);
    }
    if (which.fontSize > 0)
        if (auto* label = entity().getComponent<TextLabel>()) label->setFontSize(v.fontSize);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::LandscapeLayout)
