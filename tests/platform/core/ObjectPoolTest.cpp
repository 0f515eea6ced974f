#include "platform/core/ObjectPool.h"
#include "platform/core/TestComponents.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// An effect entity made and freed over and over takes back the blocks the last one gave up.
TEST(ObjectPoolTest, AFreedEntityTreeHandsItsBlocksToTheNextOne) {
    World world;
    auto churn = [&] {
        Entity& e = world.createEntity("Effect");
        e.addComponent<coretest::Recorder>();
        world.createEntity("Part", &e).addComponent<coretest::Recorder>();
        world.step(0.016f);
        world.destroy(e);
        world.step(0.016f);
    };
    churn();
    const std::size_t parked = ObjectPool::parkedBlocks();
    EXPECT_GT(parked, 0u);
    for (int i = 0; i < 10; ++i) churn();
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked) << "each round reuses the same blocks";
}

TEST(ObjectPoolTest, BlocksOfOneSizeClassAreReusedAndLargeOnesBypassTheLists) {
    void* a = ObjectPool::allocate(40);
    ObjectPool::release(a, 40);
    EXPECT_EQ(ObjectPool::allocate(48), a) << "40 and 48 bytes share a class";
    ObjectPool::release(a, 48);
    const std::size_t parked = ObjectPool::parkedBlocks();
    void* big = ObjectPool::allocate(ObjectPool::kLargest + 1);
    ObjectPool::release(big, ObjectPool::kLargest + 1);
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked);
}

} // namespace
