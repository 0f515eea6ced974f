#pragma once

#include "platform/core/Entity.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"

#include <vector>

namespace platform::desktop {

// Every component of type T the world's scene may show later: in the scene, hidden or not
// (pools, panels made hidden), and in the templates loaded with it (effects, panels to come).
template <class T>
void gatherShowable(World& world, std::vector<T*>& out) {
    for (Entity* root : world.roots()) root->getComponentsInChildren<T>(out, true);
    world.templates().forEachPrototype(
        [&out](const Entity& e) { e.getComponentsInChildren<T>(out, true); });
}

} // namespace platform::desktop
