#pragma once

#include "platform/core/System.h"
#include "platform/physics/LayerMask.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class CharacterController;
class Collider;
class Entity;
class Rigidbody;
class World;

// Whether a query reports trigger colliders.
enum class QueryTriggers { UseDefault, Ignore, Collide };

// One ray hit. The pointers are valid for the current frame only; keep a Ref to hold on.
struct RaycastHit {
    Collider* collider = nullptr;
    Entity* entity = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The physics service (world.service<PhysicsWorld>()), on Bullet. Each physics step of the
// frame loop it copies moved transforms in, advances the simulation by the fixed step, moves
// the entities of dynamic bodies, and then calls onTriggerEnter / onTriggerExit on every
// component (enabled or not) of both entities of each trigger pair that began or stopped
// touching. A pair counts when at least one side is a trigger. Objects that leave the world
// (deactivated, disabled, destroyed) end their pairs silently: no exit is reported.
class PhysicsWorld : public System {
public:
    static constexpr float kMaxRayLength = 100000.0f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void onFixedStep(World& world, float dt) override;
    void growAhead() override;
    int order() const override { return -100; }

    // One simulation step of dt game seconds, trigger callbacks included.
    void step(float dt);
    // Copies moved transforms, shapes and layers into the simulation. Steps and queries do it
    // themselves; call it only to force the copy.
    void syncTransforms();

    // Settings.
    void setGravity(const glm::vec3& g) { gravity_ = g; }
    const glm::vec3& gravity() const { return gravity_; }
    // Whether colliders on two layers meet (collide or trigger). All pairs meet by default.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    std::uint32_t layerCollisionMask(int layer) const;
    // Whether queries report triggers when they do not say (default: they do).
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }

    // The nearest collider along a ray within maxDistance (clamped to kMaxRayLength) on the
    // layers of layerMask. A ray starting inside a collider does not hit that collider.
    [[nodiscard]] std::optional<RaycastHit>
    raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kMaxRayLength,
            std::uint32_t layerMask = LayerMask::all,
            QueryTriggers triggers = QueryTriggers::UseDefault);
    // Every hit along the ray, nearest first, into out (cleared first). Returns the count.
    std::size_t raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, std::vector<RaycastHit>& out,
                           QueryTriggers triggers = QueryTriggers::UseDefault);
    // The colliders touching a sphere, in creation order, into out (cleared first).
    std::size_t overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                              std::vector<Collider*>& out,
                              QueryTriggers triggers = QueryTriggers::UseDefault);

    // Figures for benchmarks and diagnostics.
    std::size_t broadphasePairCount() const;
    std::size_t touchingTriggerPairCount() const;
    std::size_t objectCount() const;

    // Registration, called by the components' enable and disable hooks.
    void add(Collider& collider);
    void remove(Collider& collider);
    void release(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    std::uint32_t moveCharacter(CharacterController& controller, const glm::vec3& motion);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
};

} // namespace platform
