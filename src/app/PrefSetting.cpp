#include "app/PrefSetting.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

template <class T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text and fit the type, so `12abc` and an int of 99999999999
    // both fail.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<PrefSetting> parsePrefSetting(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    PrefSetting setting{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
    const std::string_view value = text.substr(eq + 1);
    // The value already holds the text, which stays when parsing fails: `1e5` has no point and is
    // no whole int, so it remains a string.
    if (value.find('.') == std::string_view::npos) {
        if (auto whole = parseWhole<int>(value)) setting.value = *whole;
    } else if (auto number = parseWhole<float>(value); number && std::isfinite(*number)) {
        setting.value = *number;
    }
    return setting;
}

void applyPrefSettings(const std::vector<PrefSetting>& settings) {
    platform::PrefsStore& store = platform::PrefsStore::instance();
    for (const PrefSetting& s : settings) {
        if (const int* i = std::get_if<int>(&s.value))
            store.setInt(s.key, *i);
        else if (const float* f = std::get_if<float>(&s.value))
            store.setFloat(s.key, *f);
        else
            store.setString(s.key, std::get<std::string>(s.value));
    }
}

} // namespace app
