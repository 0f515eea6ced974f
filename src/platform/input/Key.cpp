/*
 * Translates between keys and their lower-case names through one table indexed by the key's
 * numeric value.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

// The order has to follow the Key enum, as both lookups treat the index as the value. A missing
// entry at the end would become an empty name, which keyFromName never matches.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "",           "a",        "b",         "c",         "d",          "e",           "f",
    "g",          "h",        "i",         "j",         "k",          "l",           "m",
    "n",          "o",        "p",         "q",         "r",          "s",           "t",
    "u",          "v",        "w",         "x",         "y",          "z",           "0",
    "1",          "2",        "3",         "4",         "5",          "6",           "7",
    "8",          "9",        "up",        "down",      "left",       "right",       "space",
    "return",     "enter",    "escape",    "backspace", "tab",        "delete",      "insert",
    "home",       "end",      "page up",   "page down", "left shift", "right shift", "left ctrl",
    "right ctrl", "left alt", "right alt", "f1",        "f2",         "f3",          "f4",
    "f5",         "f6",       "f7",        "f8",        "f9",         "f10",         "f11",
    "f12"};

// Folds only a, so b must already be lower case, as the table is. The cast is needed because
// tolower is undefined for negative char values.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
            return false;
    return true;
}

} // namespace

Key keyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    // Starts at 1 to pass over the empty entry. Whole names are compared, so "left" does not match
    // "left shift".
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (sameText(name, kNames[i])) return static_cast<Key>(i);
    return Key::None;
}

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

} // namespace platform
