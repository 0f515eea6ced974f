#pragma once

#include "enemies/ExplosionPart.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <vector>

// A staged explosion, cloned (not pooled). When it starts it plays its sound and clones each
// part after the part's delay, unrotated; it destroys itself kLifeSeconds after it started, so
// parts whose delay is not over by then never appear.
class ExploControl : public platform::Component {
    TANK_COMPONENT(ExploControl)
public:
    static constexpr float kLifeSeconds = 0.5f; // game time
    static constexpr const char* kSound = "Sounds/enemyExplosion";

    template <class V>
    void describe(V& v) {
        v("ambientEmitters", ambientEmitters);
    }

    void start() override;

    // Pooled, so cloning an explosion takes the list's storage from the free lists.
    std::vector<ExplosionPart, platform::PoolAllocator<ExplosionPart>> ambientEmitters;

private:
    void clonePart(const ExplosionPart& part);
    platform::Routine emitLater(std::size_t part);
};
