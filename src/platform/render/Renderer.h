#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialDesc.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>

namespace platform {

// What mesh renderers share: a material and, optionally, a primitive of their own, e.g.
//   { "type": "MeshRenderer", "mesh": "cube", "size": [4, 2, 5],
//     "material": { "_Color": [1, 1, 1, 1], "_MainTex": "Textures/x" } }
// The renderer is drawn while it is enabled on an active entity.
class Renderer : public Component {
public:
    template <class V>
    void describe(V& v) {
        v("mesh", primitive);
        v("size", size);
        v("material", materialDesc);
    }

    // The material shared with every renderer configured alike; editing it changes them all
    // (those without an instance of their own).
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one, made on first use.
    Material& material();
    // Makes the given material this renderer's own, without copying it.
    void setMaterial(std::shared_ptr<Material> material);
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // The own material when there is one, else the shared one; what the backend draws with.
    std::shared_ptr<const Material> drawnMaterial() const;

    // A mesh set in code, else the renderer's own primitive, else the MeshFilter's mesh.
    std::shared_ptr<Mesh> drawnMesh() const;
    void setMesh(std::shared_ptr<Mesh> mesh) { meshOverride_ = std::move(mesh); }

    // A changed primitive or size is picked up on next use; the material description is read
    // once, when the shared material is first needed.
    std::string primitive; // own primitive mesh name; empty to use the MeshFilter
    glm::vec3 size{1.0f};
    MaterialDesc materialDesc;

private:
    mutable std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> own_;
    std::shared_ptr<Mesh> meshOverride_;
    mutable std::shared_ptr<Mesh> primitiveMesh_;
    mutable std::string resolvedPrimitive_;
    mutable glm::vec3 resolvedSize_{1.0f};
};

} // namespace platform
