/*
 * Maps the values of the host kind to printable names, in the enum's own order.
 */
#include "host/Platform.h"

#include <array>

std::span<const std::string_view> enumNames(Platform) {
    static constexpr std::array<std::string_view, 8> names = {"Android", "Ios",   "WebGL", "Ohmo",
                                                              "Rpk",     "Ohter", "Pc",    "Null"};
    return names;
}
