/*
 * Registers MeshRenderer as a component; its drawing behaviour comes from Renderer.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(platform::MeshRenderer)
