#pragma once

#include "platform/core/StableMath.h"
#include <glm/glm.hpp>

#include <cmath>

// Signed angle in degrees from dirA to dirB seen about axis: both directions lose their parts
// along axis, and the angle between the remainders is negative when (a x b) points against
// axis. A remainder of (near) zero length has no direction, so the angle is 0.
inline float AngleAroundAxis(glm::vec3 dirA, glm::vec3 dirB, glm::vec3 axis) {
    dirA -= glm::dot(dirA, axis) / glm::max(glm::dot(axis, axis), 1e-30f) * axis;
    dirB -= glm::dot(dirB, axis) / glm::max(glm::dot(axis, axis), 1e-30f) * axis;
    const float lengths = std::sqrt(glm::dot(dirA, dirA) * glm::dot(dirB, dirB));
    if (lengths < 1e-15f) return 0.0f;
    const float cosine = glm::clamp(glm::dot(dirA, dirB) / lengths, -1.0f, 1.0f);
    const float angle = glm::degrees(platform::StableMath::acos(cosine));
    return glm::dot(axis, glm::cross(dirA, dirB)) < 0.0f ? -angle : angle;
}
