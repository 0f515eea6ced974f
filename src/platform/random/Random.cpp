/*
 * Draws every number from one function-local Mersenne Twister, so reseeding it through
 * `Random::seed` restarts the sequence that both `range` overloads, `value` and users of `engine`
 * consume together.
 */
#include "platform/random/Random.h"

namespace platform {
namespace {

std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

} // namespace

void Random::seed(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    generator().seed(seq);
}

void Random::seedFromDevice() { generator().seed(std::random_device{}()); }

std::mt19937& Random::engine() { return generator(); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Rejection keeps the draw uniform; spans fit in 64 bits.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // The largest multiple of span that fits in 2^32; draws at or above it are repeated. For span
    // 10 the remainder is 6, so limit is 4294967290 and the top 6 values are redrawn.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = generator()();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::range(float lo, float hi) {
    const double u = static_cast<double>(generator()()) / 4294967295.0; // [0, 1] inclusive
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

float Random::value() { return range(0.0f, 1.0f); }

} // namespace platform
