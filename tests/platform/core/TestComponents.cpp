/*
 * Registers both test components, so templates can name them as types.
 */
#include "platform/core/TestComponents.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(coretest::Recorder)
TANK_REGISTER_COMPONENT(coretest::Linker)
