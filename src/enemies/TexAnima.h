#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

// A pooled ground decal showing one cell of a 3 x 3 texture sheet on the first renderer of its
// entity or, failing that, of its children (a child can lift the quad off the ground). Each
// enable starts it at full opacity; it fades by kFadePerSecond of game time, whatever the battle
// state, and hands itself back to its pool once transparent (10 s after it was placed).
class TexAnima : public platform::Component {
    TANK_COMPONENT(TexAnima)
public:
    static constexpr int kCells = 9;
    static constexpr float kCellSize = 0.33f; // of the sheet, in texture coordinates
    static constexpr float kFadePerSecond = 0.1f;

    // The cell is drawn once, so a reused decal keeps its picture.
    void start() override;
    void onEnable() override;
    void update() override;
    // Hands the entity back to its pool.
    void DestroyThis();

    int _currentIndex = 0;
    float a = 1.0f; // opacity

private:
    platform::Ref<platform::Renderer> render_;
};
