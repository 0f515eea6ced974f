#include "platform/core/ObjectPool.h"
#include "platform/core/TestComponents.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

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
        // destroy() only marks the tree; this second step frees it and parks its blocks.
        world.step(0.016f);
    };
    // The first round may have to take blocks from the heap, so the count to compare with is read
    // after it.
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
    // One byte above the limit is enough: the block is not parked on release, so the count stays
    // the same.
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked);
}

TEST(ObjectPoolTest, AReserveParksEnoughOfEachClassAndIsNotRepeated) {
    const std::array<std::size_t, 3> sizes{40, 48, 200}; // 40 and 48 share a class
    ObjectPool::reserve(sizes, 5);
    const std::size_t parked = ObjectPool::parkedBlocks();
    ObjectPool::reserve(sizes, 5);
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked) << "the blocks are there already";

    std::vector<std::pair<void*, std::size_t>> taken;
    // Sizes in one class add up: 40 and 48 each ask for 5 blocks, so their class holds at least
    // 10, and the class of 200 at least 5.
    for (int i = 0; i < 10; ++i) taken.emplace_back(ObjectPool::allocate(48), 48);
    for (int i = 0; i < 5; ++i) taken.emplace_back(ObjectPool::allocate(200), 200);
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked - taken.size()) << "all from the lists";
    for (auto [p, n] : taken) ObjectPool::release(p, n);
}

// A burst of short-lived entities after a reserve only takes parked blocks: freeing it parks
// exactly as many as before, where a block from the heap would have parked one more.
TEST(ObjectPoolTest, ReservedEntitiesServeABurstFromTheLists) {
    constexpr std::size_t kBurst = 300;
    World world;
    world.reserveEntities<coretest::Recorder>(kBurst);
    const std::size_t parked = ObjectPool::parkedBlocks();
    for (std::size_t i = 0; i < kBurst; ++i) {
        Entity& e = world.createEntity("Sound");
        e.addComponent<coretest::Recorder>();
        // The delay keeps all 300 entities alive through the first short step, so the burst has to
        // be served at one time. The one-second step then passes the 0.5 s.
        world.destroy(e, 0.5f);
    }
    world.step(0.016f);
    EXPECT_LT(ObjectPool::parkedBlocks(), parked);
    world.step(1.0f);
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked);
}

TEST(ObjectPoolTest, ReservedRoutineFramesServeABurstFromTheLists) {
    constexpr std::size_t kBurst = 200;
    World world;
    Entity& e = world.createEntity("Flashes");
    auto& owner = e.addComponent<coretest::Recorder>();
    world.reserveRoutines(kBurst);
    const std::size_t parked = Routine::parkedFrames();
    auto wait = []() -> Routine { co_await waitSeconds(0.5); };
    for (std::size_t i = 0; i < kBurst; ++i) owner.startRoutine(wait());
    // Calling wait() creates one coroutine frame each time, so 200 calls take 200 parked frames.
    EXPECT_EQ(Routine::parkedFrames(), parked - kBurst);
    world.step(1.0f);
    world.step(0.016f);
    EXPECT_EQ(Routine::parkedFrames(), parked);
}

// Between frames the lists grow by half of what is in use, and no further while the use stands.
TEST(ObjectPoolTest, GrowingAheadParksHalfOfWhatIsInUseOnce) {
    constexpr std::size_t kBytes = 1000; // a size class no other test uses
    constexpr std::size_t kHeld = 64;
    std::vector<void*> held;
    for (std::size_t i = 0; i < kHeld; ++i) held.push_back(ObjectPool::allocate(kBytes));
    EXPECT_GE(ObjectPool::growAhead(), kHeld / 2);
    const std::size_t parked = ObjectPool::parkedBlocks();
    EXPECT_EQ(ObjectPool::growAhead(), 0u) << "the use has not changed";
    for (std::size_t i = 0; i < kHeld / 2; ++i) held.push_back(ObjectPool::allocate(kBytes));
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked - kHeld / 2) << "the burst came from the lists";
    for (void* p : held) ObjectPool::release(p, kBytes);
}

// A world that grew ahead between frames meets a burst beyond any reserve (every clone of a
// pool in use) from its lists: freeing the burst parks exactly what was parked before it.
TEST(ObjectPoolTest, AWorldGrownAheadServesABurstOfHalfItsEntitiesFromTheLists) {
    constexpr std::size_t kLive = 400;
    World world;
    for (std::size_t i = 0; i < kLive; ++i)
        world.createEntity("Unit").addComponent<coretest::Recorder>();
    world.step(0.016f);
    world.growAhead();
    const std::size_t parked = ObjectPool::parkedBlocks();
    for (std::size_t i = 0; i < kLive / 2; ++i) {
        Entity& e = world.createEntity("Extra");
        e.addComponent<coretest::Recorder>();
        world.destroy(e, 0.5f);
    }
    world.step(0.016f);
    EXPECT_LT(ObjectPool::parkedBlocks(), parked);
    world.step(1.0f);
    EXPECT_EQ(ObjectPool::parkedBlocks(), parked);
}

} // namespace
