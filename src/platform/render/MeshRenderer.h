#pragma once

#include "platform/render/Renderer.h"

namespace platform {

// Draws a static mesh with its material.
class MeshRenderer : public Renderer {
    TANK_COMPONENT(MeshRenderer)
};

} // namespace platform
