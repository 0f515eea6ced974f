#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"

#include <glm/glm.hpp>

// Sizes its element by the battle state's language name (OldUIManager::currentLang):
// sizeCN for "Chinese", sizeEN otherwise, on the local scale and, when set, on the box
// collider (x and y, depth 0). Applied when enabled.
class ChangeSpriteSize : public platform::Component {
    TANK_COMPONENT(ChangeSpriteSize)
public:
    template <class V>
    void describe(V& v) {
        v("thisCollider", thisCollider);
        v("sizeCN", sizeCN);
        v("sizeEN", sizeEN);
    }

    platform::Ref<platform::BoxCollider> thisCollider; // may be none
    glm::vec3 sizeCN{1.0f};
    glm::vec3 sizeEN{1.0f};

    void Change();

    void onEnable() override { Change(); }
};
