/*
 * Registers the component, which is plain data declared in its header.
 */
#include "player/MovementMotor.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(MovementMotor)
