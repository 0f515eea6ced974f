#include "platform/core/ObjectPool.h"

#include <array>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TANK_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TANK_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TANK_POOL_POISON(p, n) ((void)(p), (void)(n))
#define TANK_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {
namespace {

constexpr std::size_t kClasses = ObjectPool::kLargest / ObjectPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Set once the thread's lists are gone: objects freed later (statics at exit) use the heap.
thread_local bool listsGone = false;

// Parked blocks stay poisoned under AddressSanitizer, so a use after free still reports.
struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> parkedIn{};
    std::array<std::size_t, kClasses> inUse{}; // handed out by allocate, not yet released
    std::size_t parked = 0;
    std::size_t used = 0;
    ~Lists() {
        listsGone = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            FreeBlock* b = heads[c];
            while (b) {
                TANK_POOL_UNPOISON(b, (c + 1) * ObjectPool::kGranule);
                FreeBlock* next = b->next;
                ::operator delete(b);
                b = next;
            }
        }
    }
};

Lists& lists() {
    thread_local Lists l;
    return l;
}

// Class c serves up to (c + 1) * 16 bytes: 16 gives 0, 17 gives 1, 2048 gives 127. Zero is handled
// apart because bytes - 1 would wrap.
std::size_t sizeClass(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / ObjectPool::kGranule;
}

void park(Lists& l, std::size_t c, void* block) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.heads[c];
    l.heads[c] = b;
    ++l.parkedIn[c];
    ++l.parked;
    TANK_POOL_POISON(b, (c + 1) * ObjectPool::kGranule);
}

} // namespace

void* ObjectPool::allocate(std::size_t bytes) {
    if (bytes > kLargest || listsGone) return ::operator new(bytes);
    const std::size_t c = sizeClass(bytes);
    Lists& l = lists();
    ++l.inUse[c];
    ++l.used;
    if (FreeBlock* b = l.heads[c]) {
        TANK_POOL_UNPOISON(b, (c + 1) * kGranule);
        l.heads[c] = b->next;
        --l.parkedIn[c];
        --l.parked;
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void ObjectPool::release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargest || listsGone) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = sizeClass(bytes);
    Lists& l = lists();
    // A block allocated on another thread counts there; this thread's count stays unsigned.
    if (l.inUse[c] > 0) {
        --l.inUse[c];
        --l.used;
    }
    park(l, c, block);
}

void ObjectPool::reserve(std::span<const std::size_t> blockBytes, std::size_t count) {
    if (listsGone) return;
    std::array<std::size_t, kClasses> wanted{};
    for (std::size_t bytes : blockBytes)
        if (bytes <= kLargest) wanted[sizeClass(bytes)] += count;
    Lists& l = lists();
    for (std::size_t c = 0; c < kClasses; ++c) {
        const std::size_t bytes = (c + 1) * kGranule;
        while (l.parkedIn[c] < wanted[c]) park(l, c, ::operator new(bytes));
    }
}

std::size_t ObjectPool::growAhead() {
    if (listsGone) return 0;
    Lists& l = lists();
    std::size_t added = 0;
    for (std::size_t c = 0; c < kClasses; ++c) {
        const std::size_t bytes = (c + 1) * kGranule;
        for (const std::size_t want = l.inUse[c] / 2; l.parkedIn[c] < want; ++added)
            park(l, c, ::operator new(bytes));
    }
    return added;
}

std::size_t ObjectPool::parkedBlocks() { return lists().parked; }

std::size_t ObjectPool::blocksInUse() { return lists().used; }

} // namespace platform
