#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// An oriented box; size is the full edge length on each local axis.
class BoxCollider : public Collider {
    TANK_COMPONENT(BoxCollider)
public:
    template <class V>
    void describe(V& v) {
        describeCollider(v);
        v("size", size);
    }
    ColliderGeometry geometry() const override;

    glm::vec3 size{1.0f};
};

} // namespace platform
