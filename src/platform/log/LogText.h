#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Outside text on its way into a log line.
class LogText {
public:
    static constexpr std::size_t kShortBytes = 80;

    // The text's start, at most maxBytes long and cut between UTF-8 characters, with the full
    // length appended when something was cut.
    static std::string shorten(std::string_view text, std::size_t maxBytes = kShortBytes);
};

} // namespace platform
