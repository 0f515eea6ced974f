#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/ui/PointerHandler.h"

#include <glm/glm.hpp>

// Grows a button while the pointer is over it or pressing it, and shrinks it back after.
class ButtonAnime : public platform::Component, public platform::PointerHandler {
    TANK_COMPONENT(ButtonAnime)
public:
    template <class V>
    void describe(V& v) {
        v("Rate", Rate);
        v("btnTime", btnTime);
    }
    void start() override { BaseScale = transform().localScale(); }
    unsigned pointerEvents() const override;
    void onPointerEnter(const platform::PointerEvent&) override { grow(); }
    void onPointerDown(const platform::PointerEvent&) override { grow(); }
    void onPointerExit(const platform::PointerEvent&) override { shrink(); }
    void onPointerUp(const platform::PointerEvent&) override { shrink(); }

    float Rate = 1.15f;    // scale factor while hovered or pressed
    float btnTime = 0.25f; // seconds of each scale change
    glm::vec3 BaseScale{1.0f};

private:
    void grow();
    void shrink();
};
