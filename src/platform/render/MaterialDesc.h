#pragma once

#include "platform/core/InternedString.h"

#include <glm/glm.hpp>

namespace platform {

// A material as templates configure it, e.g.
//   "material": { "_Color": [1, 1, 1, 1], "_MainTex": "Textures/x", "_MainTexScale": [0.25, 0.125]
//   }
// Renderers configured with equal descriptions share one material (see RenderCache).
struct MaterialDesc {
    template <class V>
    void describe(V& v) {
        v("shader", shader);
        v("_Color", color);
        v("_Color1", color1);
        v("_MainTex", mainTexture);
        v("_MainTexScale", mainTextureScale);
        v("_MainTexOffset", mainTextureOffset);
    }

    // Interned: every clone of a template copies its material's texts.
    InternedString shader{"Standard"};
    glm::vec4 color{1.0f};
    glm::vec4 color1{1.0f};
    InternedString mainTexture; // resource path; empty for none
    glm::vec2 mainTextureScale{1.0f};
    glm::vec2 mainTextureOffset{0.0f};
};

} // namespace platform
