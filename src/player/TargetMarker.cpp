#include "player/TargetMarker.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/StableMath.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "player/PlayerManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

using platform::Entity;

float TargetMarker::sizeFor(const Entity& target) const {
    // The longer horizontal side sets both axes: a 4 x 6 shadow gives 6 x 1.15 = 6.9.
    if (const Entity* shadow = target.find("Shadow"))
        if (const auto* r = shadow->getComponent<platform::Renderer>())
            return std::max(r->size.x, r->size.z) * margin;
    return defaultSize;
}

void TargetMarker::lateUpdate() {
    Entity* marker = reticle.get();
    if (!marker) return;
    Entity* target = PlayerManager::playerTarget.get();
    const bool show = target && target->activeInHierarchy();
    if (marker->activeSelf() != show) marker->setActive(show);
    if (!show) {
        last_ = {};
        return;
    }
    if (last_.get() != target) {
        last_ = *target;
        const float size = sizeFor(*target);
        marker->transform().setLocalScale(glm::vec3(size, 1.0f, size));
    }
    angle_ = std::fmod(angle_ + spin * world().time().frameDelta, 360.0f);
    const glm::vec3 at = target->transform().position();
    marker->transform().setPosition({at.x, height, at.z});
    marker->transform().setRotation(
        platform::StableMath::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0)));
}

TANK_REGISTER_COMPONENT(TargetMarker)
