#include "app/UpgradeSetting.h"

#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "progress/PlayerAttribute.h"

#include <charconv>

namespace app {

std::optional<UpgradeSetting> parseUpgradeSetting(std::string_view text) {
    if (text == "start") return UpgradeSetting::start();
    if (text == "max") return UpgradeSetting::max();
    int level = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The number must fill the whole text, so "7" is level 7 while "7a" is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (level < 0 || level > BrawnManager::Instance().UpgradeMax) return std::nullopt;
    return UpgradeSetting::level(level);
}

std::string upgradeSettingName(UpgradeSetting setting) {
    switch (setting.kind) {
    case UpgradeSetting::Kind::start:
        return "start";
    case UpgradeSetting::Kind::max:
        return "max";
    case UpgradeSetting::Kind::level:
        break;
    }
    return std::to_string(setting.value);
}

int upgradeSettingLevel(UpgradeSetting setting) {
    switch (setting.kind) {
    case UpgradeSetting::Kind::start:
        return 1;
    case UpgradeSetting::Kind::max:
        return BrawnManager::Instance().UpgradeMax;
    case UpgradeSetting::Kind::level:
        break;
    }
    return setting.value;
}

void applyUpgradeSetting(UpgradeSetting setting) {
    const int level = upgradeSettingLevel(setting);
    const std::string& prefix = BrawnManager::Instance().SaveUpgradeNum;
    platform::PrefsStore& store = platform::PrefsStore::instance();
    for (int id = 0; id < PlayerAttribute::kAttributeCount; ++id)
        store.setInt(prefix + std::to_string(id), level);
}

} // namespace app
