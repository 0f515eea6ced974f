#pragma once

#include "platform/render/Renderer.h"

namespace platform {

// The renderer kind of animated models. Models here are rigid, so it carries no bones and
// draws like a MeshRenderer; it stays a kind of its own because effects address the two
// kinds separately.
class SkinnedMeshRenderer : public Renderer {
    TANK_COMPONENT(SkinnedMeshRenderer)
};

} // namespace platform
