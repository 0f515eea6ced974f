#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A sphere; a non-uniform world scale takes its largest axis.
class SphereCollider : public Collider {
    TANK_COMPONENT(SphereCollider)
public:
    template <class V>
    void describe(V& v) {
        describeCollider(v);
        v("radius", radius);
    }
    ColliderGeometry geometry() const override;

    float radius = 0.5f;
};

} // namespace platform
