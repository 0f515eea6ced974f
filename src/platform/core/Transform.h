#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace platform {

class Entity;

// Local position, rotation and scale of an entity, and their world-space views.
// Axes: +x right, +y up, +z forward; a positive turn about +y swings forward towards right.
class Transform {
public:
    explicit Transform(Entity& owner) : owner_(&owner), stamp_(nextStamp()) {}

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        stamp_ = nextStamp();
    }
    void setLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        stamp_ = nextStamp();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        stamp_ = nextStamp();
    }
    // Euler angles in degrees, applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns about a world-space axis by degrees.
    void rotateAround(const glm::vec3& worldAxis, float degrees);
    // Points forward at the target, keeping worldUp as up as far as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    Entity& entity() const { return *owner_; }

    // Taken from one counter of the thread at creation and at every write to the local pose,
    // so a later write always carries a larger stamp than anything seen before it. A cache of
    // something derived from a chain of transforms (a collider's world placement) keeps the
    // largest stamp of the chain and knows nothing moved while that stays the same.
    std::uint64_t stamp() const { return stamp_; }

private:
    friend class Entity;
    // A new parent changes the world pose without a write to the local one.
    void touch() { stamp_ = nextStamp(); }

    Entity* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    std::uint64_t stamp_;
    // localToWorld as of worldStamp_, the largest stamp up the chain then (0: none): world
    // positions are read far more often than anything moves.
    mutable glm::mat4 world_{1.0f};
    mutable std::uint64_t worldStamp_ = 0;

    static std::uint64_t nextStamp() {
        thread_local std::uint64_t last = 0;
        return ++last;
    }
};

// Rotation that looks along forward with the given up, in this engine's axes.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Rotation from Euler angles in degrees (z, then x, then y) and back.
glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);

} // namespace platform
