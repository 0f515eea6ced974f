#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// A value given on the command line for the prefs store (--pref KEY=VALUE): a whole number, a
// number with a decimal point, or else text.
struct PrefSetting {
    std::string key;
    std::variant<int, float, std::string> value;
};

// Null when the text has no '=' or an empty key.
[[nodiscard]] std::optional<PrefSetting> parsePrefSetting(std::string_view text);
// Stores each value under its key in the process's prefs store.
void applyPrefSettings(const std::vector<PrefSetting>& settings);

} // namespace app
