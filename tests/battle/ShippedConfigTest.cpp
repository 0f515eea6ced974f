/*
 * Loads the shipped managers prefab into a fresh world and checks that the configuration it brings
 * in fits the code that uses it. The fixture does the loading before each test, and the tests then
 * read the shared config instances directly. The checks compare the tables with object-buffer ids,
 * with each other and with fixed limits, so a change to the data alone can fail them.
 */
#include "battle/GameLevel.h"
#include "battle/GameStaticsFixture.h"
#include "battle/LevelConfig.h"
#include "battle/MoneyPropConfig.h"
#include "battle/NpcPropConfig.h"
#include "battle/ObjectBuffer.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "progress/UserData.h"

#include <gtest/gtest.h>

#include <set>

using platform::Log;

namespace {

// The game's own resources, loaded the way the first scene loads them.
class ShippedConfigTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        // The root has to be set before the prefab is instantiated, since the prefab path is
        // looked up under it.
        world.resources().setRoot(TANK_RESOURCE_DIR);
        ASSERT_NE(world.instantiate("Prefabs/Managers/GameManagers"), nullptr);
        world.step(0.0f);
    }
    platform::World world;
};

TEST_F(ShippedConfigTest, LoadsWithoutAnErrorLine) {
    // Each drained line becomes a failure of its own and the loop goes on, so one run shows them
    // all.
    for (const std::string& line : Log::drain(platform::LogLevel::Warn)) ADD_FAILURE() << line;
    EXPECT_EQ(LevelConfig::Instance().levels_num, 7);
    EXPECT_EQ(GameLevel::current_level_id, 1);
    EXPECT_EQ(GameLevel::current_sub_level_id, 1);
}

TEST_F(ShippedConfigTest, LevelsFitTheLevelSelectAndTheWaveDirector) {
    // Collects the kinds met in all 21 sub-levels (7 x 3). The equality at the end then fails both
    // for a kind outside the list and for a listed kind that no level uses.
    std::set<int> kinds;
    for (int l = 1; l <= 7; ++l) {
        for (int s = 1; s <= 3; ++s) {
            const auto sub = LevelConfig::Instance().getSubLevel(l, s);
            ASSERT_TRUE(sub) << l << "-" << s;
            int entries = 0;
            bool boss = false;
            for (const auto& [id, npc] : sub->npcs) {
                kinds.insert(id);
                entries += npc->num;
                boss = boss || npc->boss == 1;
                EXPECT_NE(ObjectBuffer::NpcIdToObjectBufferId(id), -1) << "kind " << id;
                EXPECT_GT(npc->blood, 0.0f);
            }
            // entries adds up num over the kinds: two kinds with 4 and 5 give 9, too few for an
            // npc_num of 10.
            EXPECT_GE(entries, sub->npc_num) << l << "-" << s << " cannot fill its waves";
            EXPECT_GT(sub->wave_num, 0);
            EXPECT_LT(sub->wave_num, 50);
            EXPECT_LE(sub->npc_num, 30) << "more than the live-unit table holds";
            if (s == 3) {
                EXPECT_TRUE(boss) << "level " << l << " ends without a boss";
            }
        }
    }
    const std::set<int> all = {1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107};
    EXPECT_EQ(kinds, all);
}

TEST_F(ShippedConfigTest, EveryKindDropsOnlyPooledProps) {
    for (int kind : {1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107}) {
        const auto entry = NpcPropConfig::Instance().npc_prop_list.find(kind);
        ASSERT_TRUE(entry) << kind;
        for (const auto& prop : entry->prop_list)
            EXPECT_NE(ObjectBuffer::PropIdToObjectBufferId(prop->prop_id), -1) << kind;
        EXPECT_TRUE(NpcPropConfig::Instance().RandomNpcProp(kind));
    }
    const auto speed = MoneyPropConfig::Instance().getMoneyPropByPropName("Speed");
    ASSERT_TRUE(speed);
    EXPECT_GT(speed->ratio, 1.0f);
}

TEST_F(ShippedConfigTest, MaximumUpgradesKeepTheFireIntervalWellAboveZero) {
    platform::PrefsStore& store = platform::PrefsStore::instance();
    for (int i = 0; i < PlayerAttribute::kAttributeCount; ++i)
        store.setInt("TankUpgradeNum" + std::to_string(i), 15);
    PlayerAttribute& a = UserData::Instance().player_attribute;
    // The levels go into the store first, because the refresh works the attributes out from it.
    a.RefreshAttributes();
    EXPECT_EQ(a.minReachedLevel(), 15);
    EXPECT_GE(a.baseAttackSpeed + a.attackSpeed, 0.1f);
    EXPECT_GT(a.baseArmor + a.armor, a.baseArmor);
    EXPECT_TRUE(Log::drain(platform::LogLevel::Warn).empty());
}

} // namespace
