#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

// Shows which enemy the turret aims at: a reticle on the ground under PlayerManager's target,
// sized to the target's shadow, turning slowly; hidden while there is no living target. The
// reticle is its own entity (never a child of the pooled unit), placed every late step.
class TargetMarker : public platform::Component {
    TANK_COMPONENT(TargetMarker)
public:
    template <class V>
    void describe(V& v) {
        v("reticle", reticle);
        v("height", height);
        v("spin", spin);
        v("margin", margin);
        v("defaultSize", defaultSize);
    }

    void lateUpdate() override;

    platform::Ref<platform::Entity> reticle;
    float height = 0.08f;     // above the ground
    float spin = 60.0f;       // degrees per second
    float margin = 1.15f;     // reticle size over the target's shadow size
    float defaultSize = 7.0f; // for a target without a shadow

private:
    float sizeFor(const platform::Entity& target) const;

    platform::Ref<platform::Entity> last_;
    float angle_ = 0.0f;
};
