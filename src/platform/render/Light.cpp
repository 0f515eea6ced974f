/*
 * Registers the Light component, whose data and direction the header defines.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(platform::Light)
