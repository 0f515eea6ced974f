// Tween runner throughput, and heap allocations per tween started (0 once the pool is warm).
#include "platform/core/World.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<std::size_t> allocations{0};
}

// Counts every heap allocation of the program. Kept out of line, so the compiler does not
// pair an inlined malloc with a delete and warn of a mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Tweens;

void BM_Update64kFloatTweens(benchmark::State& state) {
    platform::World world;
    std::vector<float> values(65536, 0.0f);
    for (float& v : values)
        Tweens::to([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .ease(Ease::InOutSine)
            .loops(-1, LoopType::Yoyo);
    // The first step captures the start values; the second is already a steady one (what
    // callgrind's per-step dumps show of it).
    world.step(0.016f);
    world.step(0.016f);
    for (auto _ : state) {
        world.step(0.016f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}
BENCHMARK(BM_Update64kFloatTweens)->Unit(benchmark::kMicrosecond);

// Starts a batch of short tweens and steps until they are done, over and over.
void BM_StartAndFinishTweens(benchmark::State& state) {
    platform::World world;
    platform::Entity& target = world.createEntity("target");
    std::vector<float> values(1000, 0.0f);
    int completed = 0;
    auto batch = [&] {
        for (float& v : values)
            Tweens::to(
                target, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.05f)
                .onComplete([&completed] { ++completed; });
        for (int i = 0; i < 4; ++i) world.step(0.02f);
    };
    for (int warm = 0; warm < 3; ++warm) batch();
    std::size_t started = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        batch();
        started += values.size();
    }
    const std::size_t allocated = allocations.load() - before;
    state.SetItemsProcessed(std::int64_t(started));
    state.counters["allocs_per_start"] = double(allocated) / double(started ? started : 1);
    state.counters["pool"] = double(world.service<platform::TweenRunner>().poolCapacity());
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_StartAndFinishTweens)->Unit(benchmark::kMicrosecond);

// The panel pop-in: a three-step scale sequence, started and finished in a loop.
void BM_StartAndFinishScaleSequences(benchmark::State& state) {
    platform::World world;
    std::vector<platform::Entity*> panels;
    for (int i = 0; i < 200; ++i) panels.push_back(&world.createEntity("panel"));
    auto batch = [&] {
        for (platform::Entity* p : panels)
            Tweens::sequence(*p)
                .append(Tweens::scale(*p, 1.5f, 0.1f))
                .append(Tweens::scale(*p, 0.8f, 0.12f))
                .append(Tweens::scale(*p, 1.0f, 0.1f))
                .unscaled();
        for (int i = 0; i < 18; ++i) world.step(0.02f);
    };
    for (int warm = 0; warm < 3; ++warm) batch();
    std::size_t started = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        batch();
        started += panels.size();
    }
    const std::size_t allocated = allocations.load() - before;
    state.SetItemsProcessed(std::int64_t(started));
    state.counters["allocs_per_start"] = double(allocated) / double(started ? started : 1);
}
BENCHMARK(BM_StartAndFinishScaleSequences)->Unit(benchmark::kMicrosecond);

} // namespace
