#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTestComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace platform;
using physicstest::Mover;
using physicstest::TriggerLog;
using Lines = std::vector<std::string>;

namespace {

using testcases::PrintTo;

class TriggerTest : public ::testing::Test {
protected:
    // Makes a new entity that carries a log and a collider of type C, and returns the collider.
    // Callers reach the entity, its transform and its log through that reference.
    template <class C>
    C& make(const std::string& name, const glm::vec3& position) {
        Entity& e = world.createEntity(name);
        e.transform().setPosition(position);
        e.addComponent<TriggerLog>();
        return e.addComponent<C>();
    }
    // The entity must carry a TriggerLog, since the result of the lookup is dereferenced
    // unchecked. Where an entity has a second log, the test keeps its own reference to it.
    static TriggerLog& log(Entity& e) { return *e.getComponent<TriggerLog>(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }

    // Must stay declared above physics, whose initialiser calls into it: members are built in the
    // order of their declaration.
    World world;
    PhysicsWorld& physics = world.service<PhysicsWorld>();
};

// What carries the sphere: a Mover for the first two, the velocity of its own Rigidbody for the
// last.
enum class Motion { Transform, KinematicBody, DynamicBody };

struct PassCase {
    const char* label;
    Motion motion;
    bool boxIsTrigger;
    bool sphereIsTrigger;
    bool layersMeet;
};

class TriggerPassTest : public TriggerTest, public ::testing::WithParamInterface<PassCase> {};

// The sphere covers 60 steps of 0.2, which is 12 units from x = -5 to x = 7, so it starts clear of
// the box, passes through its middle and ends clear of it. One enter and one exit are therefore
// due on each side, whichever of the two is the trigger.
TEST_P(TriggerPassTest, ASphereCrossingAVolumeEntersAndExitsOnceOnBothEntities) {
    const PassCase& c = GetParam();
    BoxCollider& box = make<BoxCollider>("Box", {0, 0, 0});
    box.size = glm::vec3(2.0f);
    box.isTrigger = c.boxIsTrigger;
    box.entity().setLayer(3);
    // Trigger calls reach every component of the entity, disabled ones included.
    auto& disabledLog = box.entity().addComponent<TriggerLog>();
    disabledLog.setEnabled(false);

    SphereCollider& sphere = make<SphereCollider>("Sphere", {-5, 0, 0});
    sphere.isTrigger = c.sphereIsTrigger;
    sphere.entity().setLayer(8);
    const glm::vec3 velocity(10, 0, 0); // 0.2 per step, well under the volume's width
    if (c.motion == Motion::Transform) {
        sphere.entity().addComponent<Mover>().velocity = velocity;
    } else {
        auto& rb = sphere.entity().addComponent<Rigidbody>();
        // Gravity would pull the dynamic sphere off the x axis, and it would no longer cross the
        // box along the line that the step count below assumes.
        rb.useGravity = false;
        rb.isKinematic = c.motion == Motion::KinematicBody;
        if (rb.isKinematic)
            sphere.entity().addComponent<Mover>().velocity = velocity;
        else
            rb.setVelocity(velocity);
    }
    // Set before the first step, so the two layers are already apart when the sphere reaches the
    // box.
    if (!c.layersMeet) physics.setLayerCollision(3, 8, false);

    int touchingSteps = 0;
    for (int i = 0; i < 60; ++i) { // to x = +7
        world.step(0.02f);
        // Only a count of exactly one adds to the sum. The box and the sphere are the only
        // colliders here, so a pair that was held twice would add nothing and fail the check on
        // the sum.
        touchingSteps += physics.touchingTriggerPairCount() == 1 ? 1 : 0;
    }
    EXPECT_NEAR(sphere.transform().position().x, 7.0f, 1e-3f);
    const Lines expectedBox = c.layersMeet ? Lines{"enter:Sphere", "exit:Sphere"} : Lines{};
    const Lines expectedSphere = c.layersMeet ? Lines{"enter:Box", "exit:Box"} : Lines{};
    EXPECT_EQ(log(box.entity()).lines, expectedBox);
    EXPECT_EQ(disabledLog.lines, expectedBox);
    EXPECT_EQ(log(sphere.entity()).lines, expectedSphere);
    if (c.layersMeet) {
        // Each side must be handed the collider of the other entity, not its own.
        EXPECT_EQ(log(box.entity()).others.front(), &sphere);
        EXPECT_EQ(log(sphere.entity()).others.front(), &box);
        // Touching from |x| <= 1.5: 3 units at 0.2 per step.
        EXPECT_NEAR(touchingSteps, 15, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerPassTest,
    ::testing::Values(PassCase{"moved by transform", Motion::Transform, true, false, true},
                      PassCase{"kinematic body", Motion::KinematicBody, true, false, true},
                      PassCase{"dynamic body", Motion::DynamicBody, true, false, true},
                      PassCase{"moving trigger, solid box", Motion::Transform, false, true, true},
                      PassCase{"dynamic trigger, solid box", Motion::DynamicBody, false, true,
                               true},
                      PassCase{"two triggers", Motion::Transform, true, true, true},
                      PassCase{"layers that do not meet", Motion::DynamicBody, true, false, false}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "two triggers"
        // becomes "two_triggers". Labels must still differ after that replacement, because the
        // names within a suite have to be unique.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Shapes whose bounding boxes overlap but whose volumes may not: the volumes decide.
struct ShapeCase {
    const char* label;
    ColliderShape other;
    glm::vec3 position;
    float yawDegrees; // both shapes
    bool touching;
};

class TriggerShapeTest : public TriggerTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TriggerShapeTest, OnlyTouchingVolumesMakeAPair) {
    const ShapeCase& c = GetParam();
    // At 45 degrees the offsets (1, 0, 1) and (0.6, 0, 0.6) run along a face normal of both boxes.
    // The centres are then 1.41 and 0.85 apart straight across the faces, though only 1 and 0.6
    // along each world axis.
    const glm::quat yaw = glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0));
    BoxCollider& zone = make<BoxCollider>("Zone", {0, 0, 0});
    zone.isTrigger = true;
    zone.transform().setRotation(yaw);
    // Made without a log, because this test reads the pair count and no calls.
    Entity& other = world.createEntity("Other");
    other.transform().setPosition(c.position);
    other.transform().setRotation(yaw);
    switch (c.other) {
    case ColliderShape::Box:
        other.addComponent<BoxCollider>();
        break;
    case ColliderShape::Sphere:
        other.addComponent<SphereCollider>();
        break;
    case ColliderShape::Capsule: {
        // Half the height of 4 reaches back from the centre at x = 2 to x = 0, over the box. The
        // gap is then decided along z: 0.73 - 0.25 = 0.48 lies inside the face at 0.5, and 0.77 -
        // 0.25 = 0.52 lies outside it.
        auto& capsule = other.addComponent<CapsuleCollider>();
        capsule.radius = 0.25f;
        capsule.height = 4.0f;
        capsule.direction = CapsuleDirection::X; // along x: its end reaches over the box
        break;
    }
    }
    steps(2);
    EXPECT_EQ(physics.touchingTriggerPairCount(), c.touching ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerShapeTest,
    ::testing::Values(
        // Diamonds side by side: edges 0.09 apart, or overlapping by 0.2.
        ShapeCase{"turned boxes apart", ColliderShape::Box, {1.0f, 0, 1.0f}, 45.0f, false},
        ShapeCase{"turned boxes touching", ColliderShape::Box, {0.6f, 0, 0.6f}, 45.0f, true},
        // A sphere off the corner of a box: 0.07 short, or 0.08 in.
        ShapeCase{"sphere off a corner", ColliderShape::Sphere, {0.9f, 0, 0.9f}, 0.0f, false},
        ShapeCase{"sphere at a corner", ColliderShape::Sphere, {0.8f, 0, 0.8f}, 0.0f, true},
        // A capsule whose cap end lies over the box's face: 0.02 in, or 0.02 short.
        ShapeCase{"capsule end over a face", ColliderShape::Capsule, {2.0f, 0, 0.73f}, 0.0f, true},
        ShapeCase{
            "capsule end beside a face", ColliderShape::Capsule, {2.0f, 0, 0.77f}, 0.0f, false}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(TriggerTest, TwoTriggersMeetingWithinOneStepBothGetTheCall) {
    SphereCollider& a = make<SphereCollider>("A", {0, 0, 0});
    SphereCollider& b = make<SphereCollider>("B", {20, 0, 0});
    a.isTrigger = b.isTrigger = true;
    // This step sees the two apart, so the touch after the jump from x = 20 is a new one that
    // arises between two steps.
    world.step(0.02f);
    b.transform().setPosition({0.5f, 0, 0});
    world.step(0.02f);
    EXPECT_EQ(log(a.entity()).lines, Lines{"enter:B"});
    EXPECT_EQ(log(b.entity()).lines, Lines{"enter:A"});
    EXPECT_EQ(log(a.entity()).others, std::vector<Collider*>{&b});
    EXPECT_EQ(log(b.entity()).others, std::vector<Collider*>{&a});
    steps(3);
    EXPECT_EQ(log(a.entity()).lines.size(), 1u) << "a lasting touch is reported once";
}

// The spheres start close enough for their boxes to overlap but apart, so the pair is known
// and answered "no"; then something that is not a move of either entity brings them together.
struct StillCase {
    const char* label;
    // A plain function pointer, so the lambdas given for it cannot capture and get all they may
    // change as arguments.
    void (*change)(Entity& parent, SphereCollider& b);
};

class TriggerStillTest : public TriggerTest, public ::testing::WithParamInterface<StillCase> {};

// Both radii are 1, and the offset of 1.6 on x and y is below 2 on each axis, so the bounding
// boxes overlap. The centres are 2.26 apart, more than the 2 the radii reach together, so the
// spheres do not touch.
TEST_P(TriggerStillTest, AChangeThatIsNotAMoveOfEitherEntityStillMakesThePair) {
    SphereCollider& a = make<SphereCollider>("A", {0, 0, 0});
    Entity& parent = world.createEntity("P");
    parent.transform().setPosition({1.6f, 1.6f, 0});
    Entity& child = world.createEntity("B", &parent);
    child.addComponent<TriggerLog>();
    SphereCollider& b = child.addComponent<SphereCollider>();
    a.isTrigger = b.isTrigger = true;
    a.radius = b.radius = 1.0f;
    steps(3);
    // Without this check, a pair that was already made too early would pass for the effect of the
    // change.
    ASSERT_TRUE(log(a.entity()).lines.empty());
    // Each change closes the gap of 0.26. A radius of 1.3 reaches 2.3 in all, which is more than
    // 2.26, and a centre shifted by -0.5 on both axes leaves 1.1 on each, or 1.56 between the
    // centres.
    GetParam().change(parent, b);
    steps(2);
    EXPECT_EQ(log(a.entity()).lines, Lines{"enter:B"});
    EXPECT_EQ(log(child).lines, Lines{"enter:A"});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerStillTest,
    ::testing::Values(
        StillCase{"parent moves",
                  [](Entity& p, SphereCollider&) {
                      // The centres come to 1.70 apart, although the child's own local position
                      // stays as it was.
                      p.transform().setPosition({1.2f, 1.2f, 0});
                  }},
        StillCase{"radius grows", [](Entity&, SphereCollider& b) { b.radius = 1.3f; }},
        StillCase{"centre shifts",
                  [](Entity&, SphereCollider& b) { b.center = glm::vec3(-0.5f, -0.5f, 0); }},
        StillCase{"parent scales", [](Entity& p, SphereCollider&) {
                      // The child has no scale of its own set, but the parent's scale carries down
                      // and makes its radius of 1 count as 1.3.
                      p.transform().setLocalScale(glm::vec3(1.3f));
                  }}));

// The other way round: two volumes touching and standing still, then a change that is not a
// move of either entity parts them (or stops them meeting at all).
struct PartCase {
    const char* label;
    void (*change)(Entity& parent, SphereCollider& b, PhysicsWorld& physics);
};

class TriggerPartTest : public TriggerTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(TriggerPartTest, AChangeThatIsNotAMoveOfEitherEntityEndsATouchingPair) {
    SphereCollider& a = make<SphereCollider>("A", {0, 0, 0});
    a.entity().setLayer(2);
    Entity& parent = world.createEntity("P");
    parent.transform().setPosition({1.2f, 1.2f, 0});
    Entity& child = world.createEntity("B", &parent);
    child.setLayer(2);
    child.addComponent<TriggerLog>();
    SphereCollider& b = child.addComponent<SphereCollider>();
    a.isTrigger = b.isTrigger = true;
    a.radius = b.radius = 1.0f;
    steps(3);
    ASSERT_EQ(log(a.entity()).lines, Lines{"enter:B"});
    GetParam().change(parent, b, physics);
    steps(2);
    EXPECT_EQ(log(a.entity()).lines, (Lines{"enter:B", "exit:B"}));
    EXPECT_EQ(log(child).lines, (Lines{"enter:A", "exit:A"}));
    EXPECT_EQ(physics.touchingTriggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerPartTest,
    ::testing::Values(PartCase{"radius shrinks",
                               [](Entity&, SphereCollider& b, PhysicsWorld&) { b.radius = 0.5f; }},
                      PartCase{"centre shifts",
                               [](Entity&, SphereCollider& b, PhysicsWorld&) {
                                   b.center = glm::vec3(1.0f, 1.0f, 0);
                               }},
                      PartCase{"parent scales",
                               [](Entity& p, SphereCollider&, PhysicsWorld&) {
                                   p.transform().setLocalScale(glm::vec3(0.5f));
                               }},
                      PartCase{"layers stop meeting",
                               [](Entity&, SphereCollider&, PhysicsWorld& physics) {
                                   physics.setLayerCollision(2, 2, false);
                               }},
                      PartCase{"layer changes",
                               [](Entity&, SphereCollider& b, PhysicsWorld& physics) {
                                   physics.setLayerCollision(2, 5, false);
                                   b.entity().setLayer(5);
                               }}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(TriggerTest, LeavingTheWorldInsideAVolumeEndsThePairSilently) {
    BoxCollider& zone = make<BoxCollider>("Zone", {0, 0, 0});
    zone.size = glm::vec3(4.0f);
    zone.isTrigger = true;
    // A pooled projectile: cloned from a template, parked inactive, reused.
    const nlohmann::json projectile = {
        {"name", "Shot"},
        {"layer", 9},
        {"components",
         {{{"type", "SphereCollider"}, {"radius", 0.25}, {"isTrigger", true}},
          {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}};
    Entity* proto = world.templates().build(projectile, "test/Shot");
    ASSERT_NE(proto, nullptr);
    Entity& shot = world.instantiate(*proto, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Added to the clone and not to the template, so it records the calls of this one object
    // through all its reuses.
    TriggerLog& shotLog = shot.addComponent<TriggerLog>();
    // One unit from the shot is inside the zone, which reaches 2 units each way, but too far for
    // the shot's radius of 0.25 to touch this sphere. That is why the shot's log names the zone
    // alone.
    Entity& doomed = make<SphereCollider>("Doomed", {1, 0, 0}).entity();

    world.step(0.02f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(log(zone.entity()).lines, (Lines{"enter:Shot", "enter:Doomed"}));
    EXPECT_EQ(shotLog.lines, Lines{"enter:Zone"});

    // Both ways out of the world are taken in the same gap between steps: one object is parked for
    // reuse, the other destroyed. The reference doomed must not be used after this.
    shot.setActive(false);
    world.destroy(doomed);
    steps(3);
    EXPECT_EQ(log(zone.entity()).lines.size(), 2u) << "no exit for objects that left the world";
    EXPECT_EQ(shotLog.lines.size(), 1u);
    EXPECT_EQ(physics.touchingTriggerPairCount(), 0u);

    // Moved while still inactive, so the first step after its return finds it far from the zone
    // and has neither an enter nor an exit to report.
    shot.transform().setPosition({30, 0, 0});
    shot.setActive(true);
    steps(3);
    EXPECT_EQ(log(zone.entity()).lines.size(), 2u) << "reused elsewhere: nothing stale";
    EXPECT_EQ(shotLog.lines.size(), 1u);

    shot.transform().setPosition({0, 0, 0});
    world.step(0.02f);
    shot.transform().setPosition({30, 0, 0});
    world.step(0.02f);
    // The first enter has no exit to match it, since the shot was parked inside the zone. The
    // second pair of lines shows that a reused object enters and exits as usual.
    EXPECT_EQ(shotLog.lines, (Lines{"enter:Zone", "enter:Zone", "exit:Zone"}));
}

// What a pooled projectile does on a hit: it hands itself back (deactivates) in its handler.
class PoolOnHit : public Component {
    TANK_COMPONENT(PoolOnHit)
public:
    // Takes its own entity out of the world while trigger calls are still being delivered, so
    // later calls of the same step meet an inactive entity.
    void onTriggerEnter(Collider&) override {
        ++hits;
        entity().setActive(false);
    }
    int hits = 0;
};

// Only the shot is a trigger, so the two overlapping boxes make no pair with each other and both
// possible pairs involve the shot.
TEST_F(TriggerTest, AHandlerThatPoolsItsEntityEndsItsPairsWithoutExits) {
    BoxCollider& first = make<BoxCollider>("First", {0, 0, 0});
    BoxCollider& second = make<BoxCollider>("Second", {0.5f, 0, 0});
    Entity& shot = world.createEntity("Shot");
    shot.transform().setPosition({20, 0, 0});
    auto& pool = shot.addComponent<PoolOnHit>();
    shot.addComponent<SphereCollider>().isTrigger = true;
    world.step(0.02f);

    shot.transform().setPosition({0.25f, 0, 0}); // inside both boxes at once
    steps(3);
    EXPECT_EQ(pool.hits, 1) << "once out of the world, the second pair is stale";
    EXPECT_EQ(log(first.entity()).lines, Lines{"enter:Shot"}) << "told even though Shot left";
    EXPECT_TRUE(log(second.entity()).lines.empty());

    // The shot still lies inside both boxes. Its handler parks it again on the first call, so the
    // count rises by one and not by two.
    shot.setActive(true);
    world.step(0.02f);
    EXPECT_EQ(pool.hits, 2) << "reused in place: a fresh entry";
    EXPECT_EQ(log(first.entity()).lines, (Lines{"enter:Shot", "enter:Shot"}));
}

TEST_F(TriggerTest, PartsOfOneBodyDoNotTriggerEachOther) {
    // An enemy with overlapping sensor children meets other bodies, never itself.
    Entity& enemy = world.createEntity("Enemy");
    // The box reaches z = 1, right where the sensors begin, and the Rigidbody on this parent is
    // what joins the three colliders into one body.
    enemy.addComponent<BoxCollider>().size = glm::vec3(2.0f);
    enemy.addComponent<Rigidbody>().useGravity = false;
    for (const char* name : {"front", "leftfront"}) {
        Entity& sensor = world.createEntity(name, &enemy);
        // Both sensors get the same place and so overlap fully, which would be a pair if they
        // belonged to different bodies.
        sensor.transform().setLocalPosition({0, 0, 1.5f});
        sensor.addComponent<TriggerLog>();
        sensor.addComponent<SphereCollider>().isTrigger = true;
    }
    SphereCollider& other = make<SphereCollider>("Other", {0, 0, 20});
    steps(2);
    EXPECT_TRUE(log(*enemy.find("front")).lines.empty());
    // The centres are 2.5 - 1.5 = 1 apart, just what two radii of 0.5 add up to, so a bare touch
    // has to count.
    other.transform().setPosition({0, 0, 2.5f});
    steps(2);
    EXPECT_EQ(log(*enemy.find("front")).lines, Lines{"enter:Other"});
    EXPECT_EQ(log(*enemy.find("leftfront")).lines, Lines{"enter:Other"});
}

// Shots and pickups (triggers nothing moves physically) are kept apart from solids and
// bodies; a volume that changes kind while touching keeps its pair and stays in reach of rays.
struct KindCase {
    const char* label;
    void (*change)(SphereCollider& sphere, BoxCollider& box);
};

class TriggerKindTest : public TriggerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TriggerKindTest, AVolumeThatChangesKindWhileTouchingKeepsItsPair) {
    SphereCollider& sphere = make<SphereCollider>("S", {0, 0, 0});
    BoxCollider& box = make<BoxCollider>("B", {0.8f, 0, 0});
    sphere.isTrigger = true;
    steps(2);
    ASSERT_EQ(log(box.entity()).lines, Lines{"enter:S"});
    GetParam().change(sphere, box);
    steps(3);
    EXPECT_EQ(log(box.entity()).lines, Lines{"enter:S"}) << "no exit, no second entry";
    EXPECT_EQ(physics.touchingTriggerPairCount(), 1u);
    // A ray down through the sphere's centre meets whichever of the two it reaches first.
    const auto hit = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->entity, &sphere.entity());
    EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
    box.transform().setPosition({5, 0, 0});
    steps(1);
    EXPECT_EQ(log(box.entity()).lines.size(), 2u) << "the exit comes on the move apart";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerKindTest,
    ::testing::Values(
        KindCase{"kinds swap", [](SphereCollider& s,
                                  BoxCollider& b) { s.isTrigger = false, b.isTrigger = true; }},
        KindCase{"both triggers", [](SphereCollider&, BoxCollider& b) { b.isTrigger = true; }},
        KindCase{"the trigger gets a body",
                 [](SphereCollider& s, BoxCollider&) {
                     s.entity().addComponent<Rigidbody>().isKinematic = true;
                 }},
        KindCase{"the solid gets a body",
                 [](SphereCollider&, BoxCollider& b) {
                     b.entity().addComponent<Rigidbody>().isKinematic = true;
                 }}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

} // namespace
