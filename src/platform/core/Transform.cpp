#include "platform/core/Transform.h"

#include "platform/core/Entity.h"
#include "platform/core/StableMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

glm::quat eulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = StableMath::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = StableMath::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = StableMath::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Inverse of qy * qx * qz: pitch from the rotated forward's height, yaw from its heading.
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999f) {
        x = StableMath::asin(sx);
        y = StableMath::atan2(m[2][0], m[2][2]);
        z = StableMath::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = StableMath::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

glm::quat lookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    const float len = glm::length(forwardIn);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forwardIn / len;
    glm::vec3 r = glm::cross(upIn, f);
    // With up along forward the cross product vanishes, so +z stands in for up; if forward lies
    // along z too, +x is taken as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = eulerToQuat(d);
    stamp_ = nextStamp();
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    // Scale acts on a point first, then rotation, then translation.
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    const Entity* parent = owner_->parent();
    std::uint64_t stamp = stamp_;
    for (const Entity* a = parent; a; a = a->parent())
        stamp = std::max(stamp, a->transform().stamp_);
    if (stamp == worldStamp_) return world_;
    world_ = parent ? parent->transform().localToWorld() * localMatrix() : localMatrix();
    worldStamp_ = stamp;
    return world_;
}

glm::vec3 Transform::position() const {
    const Entity* parent = owner_->parent();
    return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    const Entity* parent = owner_->parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
    stamp_ = nextStamp();
}

glm::quat Transform::rotation() const {
    const Entity* parent = owner_->parent();
    return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    const Entity* parent = owner_->parent();
    // Solves parent * local = world for local. Normalizing keeps rounding errors from building up
    // over repeated turns.
    localRotation_ =
        glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * world : world);
    stamp_ = nextStamp();
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(eulerToQuat(d)); }

glm::vec3 Transform::lossyScale() const {
    const Entity* parent = owner_->parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::rotateAround(const glm::vec3& worldAxis, float degrees) {
    if (glm::length(worldAxis) < 1e-6f) return;
    setRotation(StableMath::angleAxis(glm::radians(degrees), glm::normalize(worldAxis)) *
                rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at the entity's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, worldUp));
}

} // namespace platform
