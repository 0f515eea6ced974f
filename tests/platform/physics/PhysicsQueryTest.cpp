/*
 * Checks sphere overlaps and raycasts against small scenes of named colliders. The fixture's
 * make() builds one collider per entity, and the tests compare the names that come back, which
 * covers filtering by layer, trigger handling and result order. Several changes are made after the
 * last step on purpose, because queries must reflect the current state of the world and not that
 * of the last step.
 */
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

class PhysicsQueryTest : public ::testing::Test {
protected:
    // The position is in world space even under a scaled parent. The collider is returned so that
    // the caller can set its shape before the first step.
    template <class C>
    C& make(const std::string& name, int layer, const glm::vec3& position,
            Entity* parent = nullptr) {
        Entity& e = world.createEntity(name, parent);
        e.setLayer(layer);
        e.transform().setPosition(position);
        return e.addComponent<C>();
    }
    std::vector<std::string> names(const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->entity().name());
        return out;
    }

    World world;
    // Declared after world, from which it is initialised.
    PhysicsWorld& physics = world.service<PhysicsWorld>();
};

struct OverlapCase {
    const char* label;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
};

TEST_F(PhysicsQueryTest, OverlapSphereFindsTheMaskedLayersInCreationOrder) {
    // Created far-to-near so that creation order differs from distance order.
    auto& capsule = make<CapsuleCollider>("capsule15", 15, {0, 0, 4.4f});
    capsule.direction = CapsuleDirection::Z;
    // With a radius of 0.5 the near tip is at z = 2.4, just inside the query radius of 2.5.
    capsule.height = 4.0f; // cap centres at z 2.9 and 5.9
    Entity& big = world.createEntity("bigParent");
    big.transform().setLocalScale(glm::vec3(4.0f));
    big.transform().setPosition({-4.4f, 0, 0});
    // The near face is at x = -2.4 and so within reach. Without the parent's scale it would be at
    // -3.9 and missed, as unscaledFar15 is on the z axis.
    make<BoxCollider>("scaledBox15", 15, {-4.4f, 0, 0}, &big); // half extent 2 through scale
    make<SphereCollider>("sphere15", 15, {3, 0, 0}).radius = 1.0f;
    make<BoxCollider>("ground0", 0, {0, -1, 0}).size = {10, 1, 10};
    make<SphereCollider>("trigger15", 15, {0, 2, 0}).isTrigger = true;
    make<SphereCollider>("far15", 15, {10, 0, 0});
    make<BoxCollider>("unscaledFar15", 15, {0, 0, -4.4f});
    Entity& dying = make<SphereCollider>("dying15", 15, {1, 0, 0}).entity();
    Entity& inactive = make<SphereCollider>("inactive15", 15, {0, 0, 0}).entity();
    world.step(0.02f);
    // Both colliders lie well inside the query sphere. No step follows their removal, so the
    // queries themselves have to leave them out.
    world.destroy(dying);
    inactive.setActive(false);

    // Creation order holds across layers too: sphere15 comes before ground0 although the ground is
    // nearer. The mask 0x8000 is 1 << 15, the same as layerBit(15).
    const std::vector<OverlapCase> cases = {
        {"layer 15",
         layerBit(15),
         QueryTriggers::UseDefault,
         {"capsule15", "scaledBox15", "sphere15", "trigger15"}},
        {"layer 15 without triggers",
         0x8000u,
         QueryTriggers::Ignore,
         {"capsule15", "scaledBox15", "sphere15"}},
        {"every layer",
         LayerMask::all,
         QueryTriggers::UseDefault,
         {"capsule15", "scaledBox15", "sphere15", "ground0", "trigger15"}},
        {"layer 0", layerBit(0), QueryTriggers::UseDefault, {"ground0"}},
        {"no layer", LayerMask::none, QueryTriggers::UseDefault, {}},
    };
    // Reused without clearing, so each query has to replace the old contents; the last case
    // expects an empty list.
    std::vector<Collider*> found;
    for (const OverlapCase& c : cases) {
        physics.overlapSphere({0, 0, 0}, 2.5f, c.mask, found, c.triggers);
        EXPECT_EQ(names(found), c.expected) << c.label;
    }
    physics.setQueriesHitTriggers(false);
    // No trigger argument, so the setting changed above decides.
    physics.overlapSphere({0, 0, 0}, 2.5f, layerBit(15), found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"capsule15", "scaledBox15", "sphere15"}))
        << "the default can leave triggers out";
}

struct RayCase {
    const char* label;
    std::uint32_t mask;
    float maxDistance;
    QueryTriggers triggers;
    // Empty when the ray should miss; distance is then not checked.
    std::optional<std::string> expected;
    float distance;
};

TEST_F(PhysicsQueryTest, RaycastHitsTheNearestColliderOnTheMaskedLayers) {
    make<BoxCollider>("near0", 0, {0, 0, 5}).size = glm::vec3(2.0f);
    make<BoxCollider>("far15", 15, {0, 0, 10}).size = glm::vec3(2.0f);
    make<BoxCollider>("trigger15", 15, {0, 0, 7}).isTrigger = true;
    make<BoxCollider>("beside15", 15, {3, 0, 6});

    // Distances run to the near faces: near0 at 5 - 1 = 4, trigger15 at 7 - 0.5 = 6.5, far15 at 10
    // - 1 = 9. A reach of 8.5 therefore ends before far15. beside15 starts at x = 2.5 and is never
    // on the ray.
    const std::vector<RayCase> cases = {
        {"mask 0x8000 skips the nearer layer-0 box", 0x8000u, 100, QueryTriggers::Ignore, "far15",
         9.0f},
        {"triggers are hit by default", 0x8000u, 100, QueryTriggers::UseDefault, "trigger15", 6.5f},
        {"every layer", LayerMask::all, 100, QueryTriggers::UseDefault, "near0", 4.0f},
        {"too short", 0x8000u, 8.5f, QueryTriggers::Ignore, std::nullopt, 0},
        {"no layer", 0u, 100, QueryTriggers::UseDefault, std::nullopt, 0},
    };
    for (const RayCase& c : cases) {
        // The direction need not be of unit length.
        const auto hit = physics.raycast({0, 0, 0}, {0, 0, 5}, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.label;
        if (!hit) continue;
        EXPECT_EQ(hit->entity->name(), *c.expected) << c.label;
        EXPECT_EQ(hit->collider->entity().name(), *c.expected) << c.label;
        // Measured in world units although the direction has length 5; near0 is at 4, not 0.8.
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.label;
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.label;
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << c.label;
    }

    std::vector<RaycastHit> all;
    physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::all, all);
    std::vector<std::string> order;
    for (const RaycastHit& h : all) order.push_back(h.entity->name());
    // far15 was created before trigger15, so this order can only come from sorting by distance.
    EXPECT_EQ(order, (std::vector<std::string>{"near0", "trigger15", "far15"}));
}

TEST_F(PhysicsQueryTest, QueriesSeeMovesSinceTheLastStepAndSkipDestroyedColliders) {
    BoxCollider& box = make<BoxCollider>("box15", 15, {0, 0, 10});
    world.step(0.02f);
    // Moved without another step. The near face is now at 3 - 0.5 = 2.5.
    box.transform().setPosition({0, 0, 3});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, layerBit(15));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

    // Stretches the half depth from 0.5 to 1.5, which brings the face to 3 - 1.5 = 1.5.
    box.transform().setLocalScale({1, 1, 3});
    hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, layerBit(15));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f) << "world scale sizes the shape";

    world.destroy(box.entity());
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, layerBit(15)));
    std::vector<Collider*> found;
    EXPECT_EQ(physics.overlapSphere({0, 0, 3}, 1, LayerMask::all, found), 0u);
}

} // namespace
