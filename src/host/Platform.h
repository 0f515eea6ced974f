#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The kind of host the game runs in, as the host reports it.
enum class Platform : std::int32_t {
    Android = 0,
    Ios = 1,
    WebGL = 2,
    Ohmo = 3,
    Rpk = 4,
    Ohter = 5,
    Pc = 6,
    Null = 7,
};

// Member names indexed by value.
std::span<const std::string_view> enumNames(Platform);
