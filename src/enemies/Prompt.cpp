/*
 * Enabling sets a deadline of clock plus desTime; enabled at 12 s with 5, it hides past 17.
 */
#include "enemies/Prompt.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"

void Prompt::onEnable() { _desTime = world().time().time + desTime; }

void Prompt::update() {
    if (world().time().time > _desTime) entity().setActive(false);
}

TANK_REGISTER_COMPONENT(Prompt)
