// The output limiter's cost per mixer callback (1024 stereo frames, the desktop mixer's
// block), on a quiet block it leaves alone and on a loud one it turns down.
#include "platform/audio/SoftLimiter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFrames = 1024;

std::vector<float> block(float amplitude) {
    std::vector<float> b(kFrames * 2);
    for (int i = 0; i < kFrames; ++i)
        b[std::size_t(2 * i)] = b[std::size_t(2 * i + 1)] =
            amplitude * std::sin(0.0627f * float(i)); // about 440 Hz at 44.1 kHz
    return b;
}

void run(benchmark::State& state, float amplitude) {
    platform::SoftLimiter limiter;
    const std::vector<float> source = block(amplitude);
    std::vector<float> b = source;
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), b.begin()); // a fresh block: timed, but small
        limiter.process(b);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_LimiterQuietBlock(benchmark::State& state) { run(state, 0.3f); }
void BM_LimiterLoudBlock(benchmark::State& state) { run(state, 2.0f); }

} // namespace

BENCHMARK(BM_LimiterQuietBlock);
BENCHMARK(BM_LimiterLoudBlock);
