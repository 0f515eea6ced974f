#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class Entity;
class Transform;
} // namespace platform

// Helpers shared by the tank's weapons and the projectiles of both sides.
namespace projectile {

// A rotation about the vertical axis only, facing from `from` towards `to` (flat yaw).
glm::quat YawTowards(const glm::vec3& from, const glm::vec3& to);
// Spherical step from `current` towards the flat yaw to `to`; a factor of 1 or more arrives.
glm::quat TurnTowards(const glm::quat& current, const glm::vec3& from, const glm::vec3& to,
                      float factor);
// Clones the effect template, when set, at the transform's position and rotation.
void CloneEffect(const platform::Ref<platform::Entity>& effect, const platform::Transform& at);

} // namespace projectile
