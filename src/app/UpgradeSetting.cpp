#include "app/UpgradeSetting.h"

#include "platform/prefs/PrefsStore.h"
#include "player/PlayerAttribute.h"
#include "progress/BrawnManager.h"

#include <string>

namespace app {

std::optional<UpgradeSetting> parseUpgradeSetting(std::string_view text) {
    if (text == "start") return UpgradeSetting::start;
    if (text == "max") return UpgradeSetting::max;
    return std::nullopt;
}

std::string_view upgradeSettingName(UpgradeSetting setting) {
    return setting == UpgradeSetting::max ? "max" : "start";
}

int upgradeSettingLevel(UpgradeSetting setting) {
    return setting == UpgradeSetting::max ? BrawnManager::Instance().UpgradeMax : 1;
}

void applyUpgradeSetting(UpgradeSetting setting) {
    const int level = upgradeSettingLevel(setting);
    const std::string& prefix = BrawnManager::Instance().SaveUpgradeNum;
    platform::PrefsStore& store = platform::PrefsStore::instance();
    for (int id = 0; id < PlayerAttribute::kAttributeCount; ++id)
        store.setInt(prefix + std::to_string(id), level);
    store.save();
}

} // namespace app
