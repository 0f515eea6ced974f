#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class Animation;
class Entity;
class MeshRenderer;
} // namespace platform

// One visual model of the tank: its turret and hull meshes, its power-up effects, its bullet
// pool and its muzzles. Configured on the tank's `Weapons` component.
struct Attribute {
    template <class V>
    void describe(V& v) {
        v("weapons", weapons);
        v("armors", armors);
        v("speedEffectAnima", speedEffectAnima);
        v("speedEffectRender", speedEffectRender);
        v("weaponsFireRender", weaponsFireRender);
        v("armorsFireRender", armorsFireRender);
        v("bullet", bullet);
        v("bulletPos", bulletPos);
        v("gunTP", gunTP);
        v("muzzle", muzzle);
    }

    std::vector<platform::Ref<platform::MeshRenderer>> weapons; // turret meshes
    std::vector<platform::Ref<platform::MeshRenderer>> armors;  // hull meshes
    std::vector<platform::Ref<platform::Animation>> speedEffectAnima;
    std::vector<platform::Ref<platform::MeshRenderer>> speedEffectRender;
    platform::Ref<platform::MeshRenderer> weaponsFireRender;
    platform::Ref<platform::MeshRenderer> armorsFireRender;
    int bullet = -1;                                        // pool number
    std::vector<platform::Ref<platform::Entity>> bulletPos; // muzzles
    // Recoil movers, enabled while a firing cycle runs (any component type).
    std::vector<platform::Ref<platform::Component>> gunTP;
    // Muzzle-flash renderers, shown while a firing cycle runs.
    std::vector<platform::Ref<platform::MeshRenderer>> muzzle;
};
