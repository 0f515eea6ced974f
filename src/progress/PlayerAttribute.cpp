#include "progress/PlayerAttribute.h"

#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"

#include <algorithm>
#include <string>

using platform::Log;

void PlayerAttribute::RefreshAttributes() {
    if (!panelRefresh_) {
        Log::error("PlayerAttribute: no upgrade panel (UI/UpgradePanel) to read the attribute "
                   "rows from; attributes left unchanged");
        return;
    }
    panelRefresh_(*this);
}

const std::string& PlayerAttribute::UpgradeKeyPrefix() {
    return BrawnManager::Instance().SaveUpgradeNum;
}

int PlayerAttribute::StoredRowLevel(const std::string& prefix, std::size_t position) const {
    return platform::PrefsStore::instance().getInt(prefix + std::to_string(position), 0, max_level);
}

void PlayerAttribute::LogMissingRow(std::size_t position) {
    Log::error("UpgradePanel: row {} is missing; its attribute is left unchanged", position);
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
