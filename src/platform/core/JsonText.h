#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// JSON read from outside: files, the host, sessions. Reading limits the nesting depth, since a
// deep document overflows the stack when it is copied or compared later. (Writers dump with
// error_handler_t::replace: outside text may carry bytes that are not UTF-8.)
class JsonText {
public:
    // Deeper than any template, scene or message we write; far from the stack's limit.
    static constexpr int kMaxDepth = 128;

    // The parsed value, or a discarded value. *error (when given) is set when the depth was
    // the reason and keeps the caller's wording for plain syntax errors.
    static nlohmann::json parse(std::string_view text, bool comments = false,
                                std::string* error = nullptr, int maxDepth = kMaxDepth);

    // A whole number that fits T: an integer, or a float with no fraction, in T's range.
    template <class T>
    [[nodiscard]] static std::optional<T> whole(const nlohmann::json& j) {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
            return static_cast<T>(v);
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0 || static_cast<std::uint64_t>(v) > Limits::max()) return std::nullopt;
            } else {
                if (v < Limits::min() || v > Limits::max()) return std::nullopt;
            }
            return static_cast<T>(v);
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // Range first: converting a double outside T's range is undefined.
            if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(Limits::min()) ||
                d > static_cast<double>(Limits::max()))
                return std::nullopt;
            return static_cast<T>(d);
        }
        return std::nullopt;
    }
};

} // namespace platform
