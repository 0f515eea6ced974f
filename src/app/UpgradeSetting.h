#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Upgrade levels a scripted battle starts from, every attribute at the same level: `start` is
// 1, as a fresh installation's first start stores them; `max` is the wallet's UpgradeMax; a
// number names any level between 0 and UpgradeMax (what a balance sweep measures).
struct UpgradeSetting {
    enum class Kind { start, max, level };
    Kind kind = Kind::start;
    int value = 1; // the level of Kind::level

    static UpgradeSetting start() { return {}; }
    static UpgradeSetting max() { return {Kind::max, 0}; }
    static UpgradeSetting level(int n) { return {Kind::level, n}; }
    friend bool operator==(const UpgradeSetting&, const UpgradeSetting&) = default;
};

// "start", "max" or a whole number 0..UpgradeMax; none for anything else.
[[nodiscard]] std::optional<UpgradeSetting> parseUpgradeSetting(std::string_view text);
// The text parseUpgradeSetting reads back.
std::string upgradeSettingName(UpgradeSetting setting);
// The level every attribute gets.
int upgradeSettingLevel(UpgradeSetting setting);

// Stores the level of every tank attribute id under the wallet's upgrade-level keys, for the
// level holder's start to read into the user's attributes.
void applyUpgradeSetting(UpgradeSetting setting);

} // namespace app
