#pragma once

#include "platform/core/Component.h"

namespace platform {

// Settings that cascade down an entity tree: alpha multiplies down, and interactable and
// blocks-raycasts hold below only while every group above allows them (a group that ignores
// parent groups starts the cascade afresh). Disabled groups count for nothing.
class AlphaGroup final : public Component {
    TANK_COMPONENT(AlphaGroup)
public:
    template <class V>
    void describe(V& v) {
        v("alpha", alpha_);
        v("interactable", interactable_);
        v("blocksRaycasts", blocksRaycasts_);
        v("ignoreParentGroups", ignoreParentGroups_);
    }

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The cascaded values at an entity (its own groups included).
    static float alphaAt(const Entity& entity);
    static bool interactableAt(const Entity& entity);
    static bool blocksRaycastsAt(const Entity& entity);

    void awake() override { setAlpha(alpha_); }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace platform
