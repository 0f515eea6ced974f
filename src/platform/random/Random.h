#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The one shared random generator. Unseeded (from the device) unless seeded by --seed or a test.
class Random {
public:
    static void seed(std::uint64_t seed);
    static void seedFromDevice();
    // A whole number in [lo, hi); lo when the range is empty.
    static int range(int lo, int hi);
    // A fraction in [lo, hi], both bounds included.
    static float range(float lo, float hi);
    // A fraction in [0, 1].
    static float value();
    static std::mt19937& engine();
};

} // namespace platform
