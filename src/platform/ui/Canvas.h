#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {

class RectTransform;

// A screen-space UI root, drawn over the world. The root canvas places itself so that world
// x/y under it are screen pixels (origin lower left, y up): its rectangle is the screen
// divided by the scale factor of a CanvasScaler on the same entity (1 without one). Higher
// sortingOrder canvases are drawn, and hit first, on top. A canvas below another canvas lays
// out as a plain element.
class Canvas : public Component {
    TANK_COMPONENT(Canvas)
public:
    template <class V>
    void describe(V& v) {
        v("sortingOrder", sortingOrder);
    }

    int sortingOrder = 0;

    float scaleFactor() const { return scale_; }
    // No canvas above it.
    bool isRootCanvas() const;
    // The root canvas an entity is drawn in, or null.
    static Canvas* rootCanvasOf(const Entity& entity);

    // Fits the canvas to a screen size in pixels.
    void refresh(glm::vec2 screenSize);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    float scale_ = 1.0f;
};

} // namespace platform
