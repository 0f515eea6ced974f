#pragma once

#include <cstddef>
#include <new>
#include <span>

namespace platform {

// Free lists of small blocks by size class, for the storage of entities, components and their
// bookkeeping vectors. A short-lived effect entity gives its blocks back when it is freed and
// the next one takes them, so churn stops touching the heap once the lists are warm. Blocks are
// never returned to the heap while the thread runs; each thread keeps lists of its own.
class ObjectPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 2048; // bigger blocks go to the heap directly

    static void* allocate(std::size_t bytes);
    static void release(void* block, std::size_t bytes) noexcept;
    // Parks blocks until `count` of each listed size wait in this thread's lists (sizes of one
    // class add up), so that a burst expected later is not a new high for the heap.
    static void reserve(std::span<const std::size_t> blockBytes, std::size_t count);
    // Between frames: parks blocks until every size class holds at least half as many as it has
    // handed out, so that a burst of up to half again of the present use (a pool out of clones,
    // a volley of sounds) finds its blocks waiting. Returns the blocks it parked; once the lists
    // have grown past the highest use seen, it parks nothing.
    static std::size_t growAhead();
    // Blocks parked in this thread's lists, for tests and benchmarks.
    static std::size_t parkedBlocks();
    // Blocks of this thread's lists' sizes handed out and not yet given back.
    static std::size_t blocksInUse();
};

// A standard allocator over the pool, for containers that live inside pooled objects.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectPool::release(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) {
        return true;
    }
};

} // namespace platform
