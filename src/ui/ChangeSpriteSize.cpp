#include "ui/ChangeSpriteSize.h"

#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"

TANK_REGISTER_COMPONENT(ChangeSpriteSize)

void ChangeSpriteSize::Change() {
    const glm::vec3& size = OldUIManager::currentLang == "Chinese" ? sizeCN : sizeEN;
    transform().setLocalScale(size);
    if (platform::BoxCollider* box = thisCollider.get())
        box->size = glm::vec3(size.x, size.y, 0.0f);
}
