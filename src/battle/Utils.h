#pragma once

#include "platform/random/Random.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small shared routines of the battle layer.
class Utils {
public:
    // The text of a configuration resource. A path ending in ".xml" loses every ".xml" in it
    // ("Config/Levels.xml" reads the resource "Config/Levels"). Read from the current world's
    // resources, or from the default resource root when no world exists. None when missing.
    [[nodiscard]] static std::optional<std::string> LoadConfig(std::string_view assetFile);

    // In-place shuffle on the shared generator: while n >= 2, draw k in [0, n), decrease n and
    // swap k with n. Lists of 0 or 1 element make no draw.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = platform::Random::range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};
