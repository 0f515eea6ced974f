/*
 * Recycles coroutine frames through free lists, one per size class, and records in a routine's
 * promise what it waits for. Neither await_suspend resumes anything: each fills in the wait and
 * returns, which hands control back to whoever resumed the routine. Freed frames feed later
 * allocations, so both operators must round a size the same way.
 */
#include "platform/core/Routine.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

namespace platform {
namespace {

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 16; // frames up to 1 KiB are pooled

// Overlays the first bytes of a parked frame, so the lists need no memory of their own.
struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& freeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

std::array<std::size_t, kClasses>& parkedCounts() {
    static std::array<std::size_t, kClasses> counts{};
    return counts;
}

void park(void* p, std::size_t cls) {
    auto* node = static_cast<FreeNode*>(p);
    node->next = freeLists()[cls - 1];
    freeLists()[cls - 1] = node;
    ++parkedCounts()[cls - 1];
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to whole classes: 100 bytes gives (100 + 63) / 64 = 2, a 128-byte block kept in
    // list 1.
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls == 0 || cls > kClasses) return ::operator new(size);
    FreeNode*& head = freeLists()[cls - 1];
    if (head) {
        FreeNode* node = head;
        head = node->next;
        --parkedCounts()[cls - 1];
        return node;
    }
    return ::operator new(cls* kClassSize);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    park(p, cls);
}

std::size_t Routine::parkedFrames() {
    std::size_t n = 0;
    for (std::size_t c : parkedCounts()) n += c;
    return n;
}

void Routine::reserveFrames(std::size_t count, std::size_t maxFrameBytes) {
    // Rounds down: the default 512 fills classes 1 to 8, while 500 would stop at class 7, 448
    // bytes.
    const std::size_t top = std::min(kClasses, maxFrameBytes / kClassSize);
    for (std::size_t cls = 1; cls <= top; ++cls)
        while (parkedCounts()[cls - 1] < count) park(::operator new(cls* kClassSize), cls);
}

// The exception ends here: the coroutine goes on to its final suspend and counts as done, so an
// awaiting parent sees no error.
void Routine::promise_type::unhandled_exception() noexcept {
    Log::error("routine ended by an exception");
}

void Routine::await_suspend(Handle parent) noexcept {
    // Empties the Routine, so its destructor no longer destroys the child; from here the frame is
    // reached through the parent's child link.
    Handle child = std::exchange(handle_, {});
    parent.promise().child = child;
    parent.promise().wait = {};
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    child.promise().parent = parent;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineWait& w = h.promise().wait;
    w = {};
    w.kind = kind;
    World* world = World::current();
    switch (kind) {
    case RoutineWait::Kind::GameSeconds:
        // A point on the clock, not a countdown: 1.5 seconds asked for at time 12 gives 13.5.
        // Without a current world the clock counts as 0.
        w.until = (world ? world->time().time : 0.0) + seconds;
        break;
    case RoutineWait::Kind::RealSeconds:
        w.until = (world ? world->time().realTime : 0.0) + seconds;
        break;
    case RoutineWait::Kind::Frame:
        w.frame = world ? world->time().frameCount : 0;
        break;
    case RoutineWait::Kind::Until:
        w.condition = std::move(condition);
        break;
    default:
        break;
    }
}

WaitAwaiter waitSeconds(double s) { return {RoutineWait::Kind::GameSeconds, s, {}}; }
WaitAwaiter waitRealSeconds(double s) { return {RoutineWait::Kind::RealSeconds, s, {}}; }
WaitAwaiter nextFrame() { return {RoutineWait::Kind::Frame, 0.0, {}}; }
WaitAwaiter waitUntil(std::function<bool()> c) {
    return {RoutineWait::Kind::Until, 0.0, std::move(c)};
}

} // namespace platform
