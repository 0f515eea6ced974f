/*
 * Queues the delayed destruction once, so no update is needed.
 */
#include "enemies/TimedDestroy.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"

void TimedDestroy::start() { world().destroy(entity(), lifetime); }

TANK_REGISTER_COMPONENT(TimedDestroy)
