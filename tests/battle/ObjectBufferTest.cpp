/*
 * Checks the object pools, which keep a fixed ring of inactive clones and a cursor.
 * InstantiateObject searches from the cursor for a free clone, places and activates it, and
 * DestroyBufferObject switches it off for reuse. When the whole ring is busy, an extra clone is
 * lent out and destroyed on return. The tests compare entity pointers with ring slots and count
 * entities, which tells reuse from creation.
 */
#include "battle/ObjectBuffer.h"
#include "battle/GameStaticsFixture.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Entity;
using platform::Log;
using platform::Ref;

namespace {

class ObjectBufferTest : public GameStaticsTest {
protected:
    // The resource root has to be set before the registry prefab can be found. Instantiating the
    // prefab fills the static objectBuffer pointer that the helpers below go through, and the
    // drain removes any lines logged on the way.
    void SetUp() override {
        GameStaticsTest::SetUp();
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/battle");
        ASSERT_NE(world.instantiate("Prefabs/Registry"), nullptr);
        ASSERT_TRUE(ObjectBuffer::objectBuffer);
        Log::drain();
    }
    Buffer& pool() { return ObjectBuffer::objectBuffer->buffer[0]; }
    Entity* slot(int i) { return pool().objects[static_cast<std::size_t>(i)].get(); }
    // Asks pool 0 for an object at the origin without rotation; glm::quat takes w first, so (1, 0,
    // 0, 0) is the identity.
    Entity* take() { return ObjectBuffer::InstantiateObject(0, {}, glm::quat(1, 0, 0, 0)).get(); }

    platform::World world;
};

TEST_F(ObjectBufferTest, FillsTheRingWithInactiveClones) {
    ASSERT_EQ(pool().objects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(slot(i), nullptr);
        EXPECT_FALSE(slot(i)->activeSelf());
        EXPECT_EQ(slot(i)->parent(), nullptr) << "clones live at the top level";
    }
}

// Slot 0 is free again before the second request, yet slot 1 is handed out: the cursor moves on
// after each request and wraps from 2 to 0.
TEST_F(ObjectBufferTest, HandsOutSlotsInRingOrderWhenEachComesBackInTime) {
    const int expected[] = {0, 1, 2, 0, 1};
    for (int s : expected) {
        Entity* e = take();
        EXPECT_EQ(e, slot(s));
        ObjectBuffer::DestroyBufferObject(e);
    }
}

// Three requests bring the cursor round to 0. With only slot 2 free, the search passes 0 and 1,
// and the cursor then becomes 3 mod 3, which is 0 again.
TEST_F(ObjectBufferTest, SkipsBusySlotsAndLeavesTheCursorAfterTheOneHandedOut) {
    Entity* a = take();
    Entity* b = take();
    take();
    ObjectBuffer::DestroyBufferObject(slot(2));
    EXPECT_EQ(pool().index, 0) << "handing back does not move the cursor";
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    EXPECT_EQ(take(), slot(2)) << "probes 0 and 1, hands out 2";
    EXPECT_EQ(pool().index, 0);
}

TEST_F(ObjectBufferTest, AnExhaustedPoolLendsAnExtraCloneThatDiesWhenHandedBack) {
    for (int i = 0; i < 3; ++i) take();
    // Counted with the ring fully lent out and before the extra clone exists, so the same number
    // afterwards proves the extra is gone.
    const std::size_t entities = world.entityCount();
    Entity* extra = take();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name(), "CanDestroy");
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(pool().index, 0) << "the cursor ends where it began";
    const Ref<Entity> ref = extra;
    ObjectBuffer::DestroyBufferObject(extra);
    // Destruction takes effect during a step; a step of zero length carries it out without moving
    // the clock.
    world.step(0.0f);
    EXPECT_FALSE(ref) << "the extra clone is destroyed, not recycled";
    EXPECT_EQ(world.entityCount(), entities);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(slot(i)->activeSelf()) << "the ring is unchanged";
}

// Twelve requests pass through three slots, so any clone made on demand would show up in the
// entity count.
TEST_F(ObjectBufferTest, RequestsWithinThePoolSizeCreateNothing) {
    const std::size_t entities = world.entityCount();
    for (int round = 0; round < 4; ++round) {
        Entity* kept[3] = {take(), take(), take()};
        for (Entity* e : kept) ObjectBuffer::DestroyBufferObject(e);
    }
    EXPECT_EQ(world.entityCount(), entities);
}

TEST_F(ObjectBufferTest, PlacesAndActivatesTheObjectWithItsChildren) {
    const glm::quat turn = platform::eulerToQuat({0, 90, 0});
    Entity* e = ObjectBuffer::InstantiateObject(0, {1, 2, 3}, turn).get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform().position(), glm::vec3(1, 2, 3));
    // The dot product of two unit quaternions is 1 when they are the same rotation, which allows
    // for rounding better than comparing components.
    EXPECT_NEAR(glm::dot(e->transform().rotation(), turn), 1.0f, 1e-5f);
    Entity* glow = e->find("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->activeInHierarchy()) << "children are activated too";
    ObjectBuffer::DestroyBufferObject(e);
    EXPECT_FALSE(e->activeSelf());
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(ObjectBufferTest, ADestroyedSlotIsMadeAnew) {
    // Destroys the clone directly instead of handing it back, leaving an empty slot just where the
    // cursor stands, so the next request has to refill it.
    world.destroy(*slot(0));
    world.step(0.0f);
    Entity* e = take();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, slot(0));
    EXPECT_TRUE(Log::contains("slot 0 was destroyed instead of handed back"));
}

TEST_F(ObjectBufferTest, RequestsNoPoolCanServeAreLoggedAndAnsweredEmpty) {
    // The registry of this fixture lists a single pool, so 1 is already past the end.
    for (int pool : {-1, 1, 36}) {
        EXPECT_FALSE(ObjectBuffer::InstantiateObject(pool, {}, glm::quat(1, 0, 0, 0))) << pool;
        EXPECT_TRUE(Log::contains("pool " + std::to_string(pool) + " is not in the list"));
    }
    // The new registry takes the place of the first one, so pools 0 and 1 are now its two unusable
    // entries: they are in the list but have nothing to hand out.
    world.instantiate("Prefabs/BrokenPools");
    EXPECT_TRUE(Log::contains("pool 0: no template"));
    EXPECT_TRUE(Log::contains("pool 1: size 0"));
    for (int pool : {0, 1})
        EXPECT_FALSE(ObjectBuffer::InstantiateObject(pool, {}, glm::quat(1, 0, 0, 0)));
    // Clears the registry pointer itself, which is a different failure from an unknown pool and
    // has its own log line.
    ObjectBuffer::ResetStatics();
    EXPECT_FALSE(ObjectBuffer::InstantiateObject(0, {}, glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(Log::contains("no pool registry"));
}

// Ring slot i comes from [template, variants...][i mod count]; extra clones come from the
// template, and a destroyed slot is made anew from its own template.
TEST_F(ObjectBufferTest, VariantsTakeTheRingSlotsInTurn) {
    ASSERT_NE(world.instantiate("Prefabs/VariantRegistry"), nullptr);
    EXPECT_TRUE(Log::contains("pool 1: variant 0 is missing; its slots use the template"));
    struct Case {
        int pool;
        std::vector<std::string> slots;
    };
    // Pool 0 has five slots and three templates: slot 3 takes 3 mod 3 = 0, the plain template, and
    // slot 4 takes 4 mod 3 = 1, the first variant.
    const Case cases[] = {
        {0, {"PoolItem", "PoolItemB", "PoolItemC", "PoolItem", "PoolItemB"}},
        {1, {"PoolItem", "PoolItem"}}, // the missing variant falls back to the template
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pool " + std::to_string(c.pool));
        Buffer& b = ObjectBuffer::objectBuffer->buffer[static_cast<std::size_t>(c.pool)];
        ASSERT_EQ(b.objects.size(), c.slots.size());
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(b.objects[i]->name(), c.slots[i]) << "slot " << i;

        // The last slot is destroyed and then as many objects are requested as there are slots.
        // The cursor starts at 0, so the final request is the one that reaches the emptied slot.
        const std::size_t last = c.slots.size() - 1;
        world.destroy(*b.objects[last].get());
        world.step(0.0f);
        Entity* handed = nullptr;
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            handed = ObjectBuffer::InstantiateObject(c.pool, {}, glm::quat(1, 0, 0, 0)).get();
        ASSERT_NE(handed, nullptr);
        EXPECT_EQ(handed->name(), c.slots[last]) << "made anew from the slot's own template";

        // The loop above left every slot busy, so this request can only be met by an extra clone.
        Entity* extra = ObjectBuffer::InstantiateObject(c.pool, {}, glm::quat(1, 0, 0, 0)).get();
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->name(), "CanDestroy");
        EXPECT_NE(extra->find("Glow"), nullptr) << "an extra clone comes from the template";
    }
}

// Enemy kinds 1 to 5 map to id - 1 and 101 to 107 to id - 65, checked at both ends and just
// outside them. Drops fall into two runs, 1 and 2 at pools 8 and 9, then 3 to 6 at pools 20 to 23.
// Other ids give -1, which InstantiateObject answers with an empty result.
TEST(ObjectBufferIds, MapEnemyKindsAndDropsToPools) {
    const std::pair<int, int> npc[] = {{1, 0},    {5, 4},    {6, -1},   {101, 36},
                                       {107, 42}, {100, -1}, {108, -1}, {0, -1}};
    for (auto [id, pool] : npc) EXPECT_EQ(ObjectBuffer::NpcIdToObjectBufferId(id), pool) << id;
    const std::pair<int, int> props[] = {{1, 8},  {2, 9},  {3, 20}, {4, 21},
                                         {5, 22}, {6, 23}, {0, -1}, {7, -1}};
    for (auto [id, pool] : props) EXPECT_EQ(ObjectBuffer::PropIdToObjectBufferId(id), pool) << id;
}

} // namespace
