#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>

namespace platform {

// Holds the mesh of its entity: a primitive by name and size from the template
// ({ "type": "MeshFilter", "mesh": "quad", "size": [2, 1, 1] }) or a mesh built in code.
class MeshFilter : public Component {
    TANK_COMPONENT(MeshFilter)
public:
    template <class V>
    void describe(V& v) {
        v("mesh", primitive);
        v("size", size);
    }

    // The mesh shared with every filter configured alike; editing it changes all of them.
    std::shared_ptr<Mesh> sharedMesh() const;
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own mesh: a copy of the shared one made on first use (an empty mesh when
    // there is none), so code can reshape it without touching other entities.
    Mesh& mesh();
    // The own mesh when there is one, else the shared one; what the backend draws.
    std::shared_ptr<Mesh> drawnMesh() const { return own_ ? own_ : sharedMesh(); }

    // Changing these picks the matching primitive on next use, unless a mesh was set in code.
    std::string primitive; // "cube", "cylinder", "sphere", "plane", "quad" or empty
    glm::vec3 size{1.0f};

private:
    mutable std::shared_ptr<Mesh> shared_;
    mutable std::string resolvedPrimitive_;
    mutable glm::vec3 resolvedSize_{1.0f};
    bool setInCode_ = false;
    std::shared_ptr<Mesh> own_;
};

} // namespace platform
