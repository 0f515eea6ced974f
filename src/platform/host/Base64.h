#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard base64 (RFC 4648, section 4: alphabet A-Z a-z 0-9 + /, '=' padding).
class Base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view bytes);
    // Padding is required; spaces, tabs and line breaks are skipped (hosts wrap long lines).
    // Any other character outside the alphabet, or padding anywhere but at the end, makes
    // the text invalid: nullopt.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

} // namespace platform
