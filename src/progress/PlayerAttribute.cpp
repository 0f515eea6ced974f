#include "progress/PlayerAttribute.h"

#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "ui/UIManager.h"
#include "ui/panels/UpgradePanel.h"

#include <algorithm>
#include <string>

using platform::Log;

void PlayerAttribute::RefreshAttributes() {
    // The upgrade rows are the attribute catalogue; the panel is created hidden if need be.
    const UpgradePanel* panel = UIManager::Instance().GetPanel<UpgradePanel>();
    if (!panel) {
        Log::error("PlayerAttribute: no upgrade panel (UI/UpgradePanel) to read the attribute "
                   "rows from; attributes left unchanged");
        return;
    }
    RefreshAttributes(*panel);
}

void PlayerAttribute::RefreshAttributes(const UpgradePanel& panel) {
    const bool allMax = isAllReachMaxLevel(max_level);
    const std::string& prefix = BrawnManager::Instance().SaveUpgradeNum;
    platform::PrefsStore& store = platform::PrefsStore::instance();
    for (std::size_t i = 0; i < panel.upgradeItems.size(); ++i) {
        const UpgradeItem* row = panel.upgradeItems[i].get();
        if (!row) {
            Log::error("UpgradePanel: row {} is missing; its attribute is left unchanged", i);
            continue;
        }
        // The key follows the row's position, the attribute its id; rows are set up so both
        // agree.
        const int level =
            allMax ? max_level : store.getInt(prefix + std::to_string(i), 0, max_level);
        setAttributeByPropId(row->id, level, row->ratio * static_cast<float>(level));
    }
}

void PlayerAttribute::setAttributeByPropId(int prop_id, int level, float attr_value) {
    switch (prop_id) {
    case 0:
        propsAdsorptionLevel = level;
        propsAdsorption = attr_value;
        break;
    case 1:
        moveSpeedLevel = level;
        moveSpeed = attr_value;
        break;
    case 2:
        turretSpeedLevel = level;
        turretSpeed = attr_value;
        break;
    case 3:
        armorLevel = level;
        armor = attr_value;
        break;
    case 4:
        weaponsLevel = level;
        weapons = attr_value;
        break;
    case 5:
        attackSpeedLevel = level;
        attackSpeed = -attr_value;
        break;
    default:
        break;
    }
}

float PlayerAttribute::getAttributeValueByPropId(int prop_id) const {
    switch (prop_id) {
    case 0:
        return propsAdsorption;
    case 1:
        return moveSpeed;
    case 2:
        return turretSpeed;
    case 3:
        return armor;
    case 4:
        return weapons;
    case 5:
        return attackSpeed;
    default:
        return -1.0f;
    }
}

int PlayerAttribute::getAttributeLevelByPropId(int prop_id) const {
    switch (prop_id) {
    case 0:
        return propsAdsorptionLevel;
    case 1:
        return moveSpeedLevel;
    case 2:
        return turretSpeedLevel;
    case 3:
        return armorLevel;
    case 4:
        return weaponsLevel;
    case 5:
        return attackSpeedLevel;
    default:
        return -1;
    }
}

bool PlayerAttribute::isAllReachMaxLevel(int level) const {
    for (int id = 0; id < kAttributeCount; ++id)
        if (getAttributeLevelByPropId(id) < level) return false;
    return true;
}

int PlayerAttribute::minReachedLevel() const {
    int m = 15;
    for (int id = 0; id < kAttributeCount; ++id) m = std::min(m, getAttributeLevelByPropId(id));
    return m;
}
