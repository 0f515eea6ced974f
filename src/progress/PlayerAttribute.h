#pragma once

#include <cstddef>
#include <string>

// The tank's six upgradable attributes: a level 0..15 each, the value the levels give, and the
// fixed base the battle adds it to (effective value = base + value). Ids: 0 pickup reach,
// 1 driving speed, 2 turret turn rate, 3 armour, 4 weapon damage, 5 fire interval (its value
// is zero or negative and shortens the interval).
class PlayerAttribute {
public:
    // The attribute ids 0..5, one upgrade panel row each.
    static constexpr int kAttributeCount = 6;

    // Recomputes levels and values from the stored levels, with each row's gain per level.
    // Rows come from the upgrade panel (its upgradeItems, each with an id and a ratio); with
    // every level already at max_level, the store is not read and every attribute is set to
    // max_level.
    void RefreshAttributes();
    template <class Panel>
    void RefreshAttributes(const Panel& panel) {
        const bool allMax = isAllReachMaxLevel(max_level);
        const std::string& prefix = UpgradeKeyPrefix();
        for (std::size_t i = 0; i < panel.upgradeItems.size(); ++i) {
            const auto* row = panel.upgradeItems[i].get();
            if (!row) {
                LogMissingRow(i);
                continue;
            }
            const int level = allMax ? max_level : StoredRowLevel(prefix, i);
            setAttributeByPropId(row->id, level, row->ratio * static_cast<float>(level));
        }
    }

    // How RefreshAttributes() finds the upgrade panel, which lives in a layer above this one:
    // set once at start-up by that layer, never reset.
    using PanelRefresh = void (*)(PlayerAttribute&);
    static void SetPanelRefresh(PanelRefresh refresh) { panelRefresh_ = refresh; }

    // Ids 0..4: level and value as given; id 5: the value is negated; other ids: nothing.
    void setAttributeByPropId(int prop_id, int level, float attr_value);
    // -1 for an id outside 0..5.
    float getAttributeValueByPropId(int prop_id) const;
    int getAttributeLevelByPropId(int prop_id) const;
    // Every attribute id 0..5 at least at max_level.
    bool isAllReachMaxLevel(int max_level) const;
    // The lowest level of ids 0..5, never above 15.
    int minReachedLevel() const;

    int propsAdsorptionLevel = 0;
    int moveSpeedLevel = 0;
    int turretSpeedLevel = 0;
    int armorLevel = 0;
    int weaponsLevel = 0;
    int attackSpeedLevel = 0;
    float propsAdsorption = 0.0f; // units of pickup reach
    float moveSpeed = 0.0f;       // units per second
    float turretSpeed = 0.0f;     // turn factor per second
    float armor = 0.0f;           // taken off each enemy hit
    float weapons = 0.0f;         // damage per bullet
    float attackSpeed = 0.0f;     // seconds, <= 0
    float baseAdsorption = 2.0f;
    float baseMoveSpeed = 20.0f;
    float baseTurretSpeed = 5.2f;
    float baseArmor = 10.0f;
    float baseWeapons = 10.0f;
    float baseAttackSpeed = 0.4f; // seconds between volleys
    int max_level = 15;

private:
    // The stored level of the upgrade row at a position (the key follows the row's position,
    // the attribute its id; rows are set up so both agree).
    int StoredRowLevel(const std::string& prefix, std::size_t position) const;
    static const std::string& UpgradeKeyPrefix();
    static void LogMissingRow(std::size_t position);

    // wiring: set once at start-up by the panel layer, so no reset touches it
    static inline PanelRefresh panelRefresh_ = nullptr;
};
