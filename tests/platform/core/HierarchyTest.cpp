#include "platform/core/TestComponents.h"
#include "platform/core/World.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Compares each component within 1e-4, since rotations leave rounding errors. Both vectors are
// printed because a failure is reported at this line and not at the caller's.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(HierarchyTest, WorldPoseComposesThroughParents) {
    World world;
    Entity& parent = world.createEntity("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(glm::vec3(2));
    Entity& child = world.createEntity("child", &parent);
    // The parent's scale makes this offset 2 long, its turn points it along +x, and its position
    // adds 10, which gives x = 12.
    child.transform().setLocalPosition({0, 0, 1});

    // Turning +90 about y swings forward (+z) onto right (+x).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().lossyScale(), glm::vec3(2));

    // The world offset from the parent is (0, 0, 4). Undoing the turn gives (-4, 0, 0), and
    // halving it for the scale gives (-2, 0, 0).
    child.transform().setPosition({10, 0, 4});
    expectNear(child.transform().localPosition(), {-2, 0, 0});
    expectNear(child.transform().inverseTransformPoint({10, 0, 4}), {0, 0, 0});

    // Reparenting keeps the world pose by default.
    child.setParent(nullptr);
    expectNear(child.transform().position(), {10, 0, 4});
    // With no parent left to supply the factor of 2, the child's own local scale has to take it
    // over.
    expectNear(child.transform().localScale(), glm::vec3(2));
}

// World poses read before a change anywhere up the chain follow the change.
TEST(HierarchyTest, AWorldPositionReadBeforeAChangeUpTheChainFollowsIt) {
    struct Case {
        const char* label;
        void (*change)(Entity& top, Entity& middle, Entity& leaf, Entity& other);
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"nothing", [](Entity&, Entity&, Entity&, Entity&) {}, {1, 2, 1}},
        {"top moves",
         [](Entity& t, Entity&, Entity&, Entity&) {
             t.transform().setLocalPosition({5, 0, 0});
         },
         {5, 2, 1}},
        {"middle turns",
         [](Entity&, Entity& m, Entity&, Entity&) {
             m.transform().setLocalEulerAngles({0, 90, 0});
         },
         {2, 2, 0}},
        {"top scales",
         [](Entity& t, Entity&, Entity&, Entity&) { t.transform().setLocalScale(glm::vec3(2)); },
         {1, 4, 2}},
        {"leaf moves",
         [](Entity&, Entity&, Entity& l, Entity&) {
             l.transform().setLocalPosition({0, 0, 3});
         },
         {1, 2, 3}},
        {"middle gets another parent",
         [](Entity&, Entity& m, Entity&, Entity& o) { m.setParent(&o, false); },
         {0, 2, -9}},
        {"middle becomes a root",
         [](Entity&, Entity& m, Entity&, Entity&) { m.setParent(nullptr, false); },
         {0, 2, 1}},
    };
    for (const Case& c : cases) {
        World world;
        // Made first, so that a move under it brings no newer stamp than the leaf's own.
        Entity& other = world.createEntity("other");
        other.transform().setLocalPosition({0, 0, -10});
        Entity& top = world.createEntity("top");
        top.transform().setLocalPosition({1, 0, 0});
        Entity& middle = world.createEntity("middle", &top);
        middle.transform().setLocalPosition({0, 2, 0});
        Entity& leaf = world.createEntity("leaf", &middle);
        leaf.transform().setLocalPosition({0, 0, 1});
        expectNear(leaf.transform().position(), {1, 2, 1});
        c.change(top, middle, leaf, other);
        SCOPED_TRACE(c.label);
        expectNear(leaf.transform().position(), c.expected);
    }
}

TEST(HierarchyTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 350, 0}, {0, 180, 90}, {80, 10, 20}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = eulerToQuat(e);
        const glm::quat back = eulerToQuat(quatToEuler(q));
        // Different angles can describe the same turn, so rotations are compared instead. A
        // quaternion and its negative are also the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(HierarchyTest, SiblingOrderAndPaths) {
    World world;
    Entity& root = world.createEntity("Canvas");
    Entity& a = world.createEntity("a", &root);
    Entity& b = world.createEntity("b", &root);
    Entity& c = world.createEntity("c", &root);
    EXPECT_EQ(b.siblingIndex(), 1);
    // The order goes from a, b, c to b, c, a, and moving c to the front then makes it c, b, a.
    a.setAsLastSibling();
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(root.child(2), &a);
    c.setSiblingIndex(0);
    EXPECT_EQ(root.child(0), &c);
    Entity& deep = world.createEntity("deep", &b);
    EXPECT_EQ(root.find("b/deep"), &deep);
    // Two steps up from deep lead through b to the canvas, whose child a is then looked up.
    EXPECT_EQ(deep.find("../../a"), &a);
    EXPECT_EQ(root.find("b/missing"), nullptr);
    EXPECT_EQ(deep.path(), "Canvas/b/deep");
    deep.setParent(&deep);
    EXPECT_EQ(deep.parent(), &b) << "a cycle is refused";
}

TEST(HierarchyTest, FindsCoverSceneAndSurvivorsAndHonourActivity) {
    World world;
    Entity& tagged = world.createEntity("tank");
    tagged.setTag("PC");
    auto& rec = world.createEntity("holder").addComponent<coretest::Recorder>();
    EXPECT_EQ(world.findWithTag("PC"), &tagged);
    EXPECT_EQ(world.findComponent<coretest::Recorder>(), &rec);
    rec.entity().setActive(false);
    tagged.setActive(false);
    EXPECT_EQ(world.findWithTag("PC"), nullptr) << "tag finds see active entities only";
    EXPECT_EQ(world.findComponent<coretest::Recorder>(), nullptr);
    // Passing true includes components on inactive entities; without it the same search has just
    // found nothing.
    EXPECT_EQ(world.findComponent<coretest::Recorder>(true), &rec);
    EXPECT_EQ(world.findComponents<coretest::Recorder>(true).size(), 1u);
}

} // namespace
