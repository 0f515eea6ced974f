/*
 * Registers SkinnedMeshRenderer as a component; its drawing comes from Renderer.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(platform::SkinnedMeshRenderer)
