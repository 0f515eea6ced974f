#pragma once

#include <ostream>
#include <string_view>

// gtest prints a table case in test listings and failure messages; a struct without a
// printer shows as its raw bytes. A case with a `name` (or a `label`) prints that, once the
// test file brings the printer in with `using testcases::PrintTo;` inside the namespace of
// its cases, where gtest's lookup finds it.
namespace testcases {

template <class T>
concept Named = requires(const T& c) {
    std::string_view(c.name);
};
template <class T>
concept Labelled = requires(const T& c) {
    std::string_view(c.label);
};

template <Named T>
void PrintTo(const T& c, std::ostream* os) {
    *os << std::string_view(c.name);
}

template <Labelled T>
requires(!Named<T>) void PrintTo(const T& c, std::ostream* os) { *os << std::string_view(c.label); }

} // namespace testcases
