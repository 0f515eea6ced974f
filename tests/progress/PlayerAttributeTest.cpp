#include "progress/PlayerAttribute.h"
#include "battle/GameStaticsFixture.h"
#include "battle/OldUIManager.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "ui/UIManager.h"
#include "ui/panels/UpgradePanel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using platform::PrefsStore;

namespace {

// Upgrade rows with known gains, built in code: row i is attribute i.
class PlayerAttributeTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        platform::Entity& root = world.createEntity("UpgradePanel");
        world.createEntity("Form", &root);
        panel = &root.addComponent<UpgradePanel>();
        for (int i = 0; i < PlayerAttribute::kAttributeCount; ++i) {
            auto& row = world.createEntity("Row", &panel->entity()).addComponent<UpgradeItem>();
            row.id = i;
            row.ratio = kRatios[static_cast<std::size_t>(i)];
            panel->upgradeItems.emplace_back(row);
        }
    }
    void storeLevels(const std::array<int, 6>& levels) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            PrefsStore::instance().setInt("TankUpgradeNum" + std::to_string(i), levels[i]);
    }

    static constexpr std::array<float, 6> kRatios = {1.0f, 0.8f, 0.25f, 2.0f, 2.0f, 0.016f};
    platform::World world;
    UpgradePanel* panel = nullptr;
    PlayerAttribute attribute;
};

TEST_F(PlayerAttributeTest, FreshRecordIsAtLevelZeroWithTheBases) {
    EXPECT_EQ(attribute.minReachedLevel(), 0);
    EXPECT_FALSE(attribute.isAllReachMaxLevel(15));
    EXPECT_EQ(attribute.getAttributeValueByPropId(6), -1.0f);
    EXPECT_EQ(attribute.getAttributeLevelByPropId(-1), -1);
    EXPECT_EQ(attribute.baseAttackSpeed, 0.4f);
}

TEST_F(PlayerAttributeTest, LowestLevelDecidesMaximumAndLook) {
    for (int id = 0; id < 6; ++id) attribute.setAttributeByPropId(id, 15, 0.0f);
    attribute.setAttributeByPropId(5, 14, 0.0f);
    EXPECT_EQ(attribute.minReachedLevel(), 14);
    EXPECT_FALSE(attribute.isAllReachMaxLevel(15));
    attribute.setAttributeByPropId(5, 15, 0.0f);
    EXPECT_TRUE(attribute.isAllReachMaxLevel(15));
    for (int id = 0; id < 6; ++id) attribute.setAttributeByPropId(id, 20, 0.0f);
    EXPECT_EQ(attribute.minReachedLevel(), 15) << "never above 15";
}

TEST_F(PlayerAttributeTest, FireRateValueIsNegated) {
    attribute.setAttributeByPropId(5, 2, 0.05f);
    EXPECT_EQ(attribute.attackSpeedLevel, 2);
    EXPECT_FLOAT_EQ(attribute.attackSpeed, -0.05f);
    attribute.setAttributeByPropId(4, 3, 6.0f);
    EXPECT_FLOAT_EQ(attribute.getAttributeValueByPropId(4), 6.0f);
    attribute.setAttributeByPropId(9, 3, 6.0f); // unknown id: nothing
    EXPECT_EQ(attribute.minReachedLevel(), 0);
}

TEST_F(PlayerAttributeTest, RefreshReadsStoredLevelsAndIsIdempotent) {
    storeLevels({1, 2, 0, 4, 5, 3});
    for (int run = 0; run < 2; ++run) {
        attribute.RefreshAttributes(*panel);
        EXPECT_EQ(attribute.attackSpeedLevel, 3);
        EXPECT_FLOAT_EQ(attribute.attackSpeed, -3 * kRatios[5]) << "run " << run;
        EXPECT_FLOAT_EQ(attribute.moveSpeed, 2 * kRatios[1]);
        EXPECT_FLOAT_EQ(attribute.armor, 4 * kRatios[3]);
        EXPECT_EQ(attribute.turretSpeedLevel, 0);
    }
}

TEST_F(PlayerAttributeTest, StoredLevelsOutsideZeroToFifteenAreClamped) {
    // A stored 1000 once gave a fire interval of -19.6 s.
    storeLevels({-3, 1, 1, 1, 1, 1000});
    attribute.RefreshAttributes(*panel);
    EXPECT_EQ(attribute.attackSpeedLevel, 15);
    EXPECT_FLOAT_EQ(attribute.attackSpeed, -15 * kRatios[5]);
    EXPECT_EQ(attribute.propsAdsorptionLevel, 0);
    EXPECT_TRUE(platform::Log::contains("outside 0..15"));
}

TEST_F(PlayerAttributeTest, AtMaximumTheStoreIsNoLongerRead) {
    storeLevels({15, 15, 15, 15, 15, 15});
    attribute.RefreshAttributes(*panel);
    ASSERT_TRUE(attribute.isAllReachMaxLevel(15));
    storeLevels({0, 0, 0, 0, 0, 0});
    attribute.RefreshAttributes(*panel);
    EXPECT_EQ(attribute.minReachedLevel(), 15);
    EXPECT_FLOAT_EQ(attribute.weapons, 15 * kRatios[4]);
}

TEST_F(PlayerAttributeTest, RefreshFindsTheUpgradePanelRows) {
    // The rows come from the panel manager's live upgrade panel.
    UIManager::Instance().panelDic["UpgradePanel"] = platform::Ref<BasePanel>(panel);
    storeLevels({0, 5, 0, 0, 0, 0});
    attribute.RefreshAttributes();
    EXPECT_FLOAT_EQ(attribute.baseMoveSpeed + attribute.moveSpeed, 20.0f + 5 * kRatios[1]);
}

TEST_F(PlayerAttributeTest, PerTankTableReadsAndWritesTwelveKeys) {
    std::array<PlayerAttribute, 2> tanks;
    OldUIManager::GetData(tanks);
    for (const PlayerAttribute& t : tanks) EXPECT_EQ(t.minReachedLevel(), 0);
    PrefsStore::instance().setInt("armorLevel1", 4);
    PrefsStore::instance().setInt("propsAdsorptionLevel0", 2);
    OldUIManager::GetData(tanks);
    EXPECT_EQ(tanks[1].armorLevel, 4);
    EXPECT_EQ(tanks[0].propsAdsorptionLevel, 2);
    EXPECT_EQ(tanks[0].armor, 0.0f) << "values are not computed";
    tanks[0].weaponsLevel = 9;
    OldUIManager::SaveData(tanks);
    EXPECT_EQ(PrefsStore::instance().getInt("weaponsLevel0"), 9);
    EXPECT_EQ(PrefsStore::instance().getInt("armorLevel1"), 4);
}

} // namespace
