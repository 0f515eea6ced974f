#include "platform/ui/AlphaGroup.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace platform {
namespace {

// Walks the groups from the entity up, stopping after an entity whose group ignores its
// parents. fn returns false to stop early.
template <class Fn>
void forEachGroup(const Entity& entity, Fn&& fn) {
    for (const Entity* e = &entity; e; e = e->parent()) {
        // Most entities up a widget's tree have no group; the entity's lookup cache says so
        // without a cast per component.
        if (!e->getComponent<AlphaGroup>()) continue;
        bool stop = false;
        for (std::size_t i = 0; i < e->componentCount(); ++i) {
            // The class is final: comparing the type is enough, and far cheaper than a cast.
            const Component* c = e->component(i);
            if (typeid(*c) != typeid(AlphaGroup)) continue;
            const auto* g = static_cast<const AlphaGroup*>(c);
            if (!g->enabled() || g->isDestroying()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

} // namespace

void AlphaGroup::setAlpha(float alpha) {
    alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
}

float AlphaGroup::alphaAt(const Entity& entity) {
    float a = 1.0f;
    forEachGroup(entity, [&](const AlphaGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool AlphaGroup::interactableAt(const Entity& entity) {
    bool on = true;
    forEachGroup(entity, [&](const AlphaGroup& g) {
        on = g.interactable();
        return on;
    });
    return on;
}

bool AlphaGroup::blocksRaycastsAt(const Entity& entity) {
    bool on = true;
    forEachGroup(entity, [&](const AlphaGroup& g) {
        on = g.blocksRaycasts();
        return on;
    });
    return on;
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::AlphaGroup)
