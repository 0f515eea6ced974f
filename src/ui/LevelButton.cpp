/*
 * Only registers the component; its single field is described in the header.
 */
#include "ui/LevelButton.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(LevelButton)
