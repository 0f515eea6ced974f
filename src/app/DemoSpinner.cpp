/*
 * Turns its entity by the rate times the world's delta time, and counts updates.
 */
#include "app/DemoSpinner.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"

namespace app {

void DemoSpinner::update() {
    transform().rotateAround(axis, degreesPerSecond * world().time().deltaTime());
    ++frames;
}

} // namespace app

TANK_REGISTER_COMPONENT(app::DemoSpinner)
