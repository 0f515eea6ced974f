#pragma once

#include <optional>
#include <string_view>

namespace app {

// Upgrade levels a scripted battle starts from: `start` is every attribute at 1, as a fresh
// installation's first start stores them; `max` is every attribute at the wallet's UpgradeMax.
enum class UpgradeSetting { start, max };

std::optional<UpgradeSetting> parseUpgradeSetting(std::string_view text);
std::string_view upgradeSettingName(UpgradeSetting setting);
// The level every attribute gets.
int upgradeSettingLevel(UpgradeSetting setting);

// Stores the level of every tank attribute id under the wallet's upgrade-level keys, for the
// level holder's start to read into the user's attributes.
void applyUpgradeSetting(UpgradeSetting setting);

} // namespace app
