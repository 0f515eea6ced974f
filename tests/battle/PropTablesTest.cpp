/*
 * Checks the weighted drop table for each enemy kind, the table of props with a cost, and the
 * shuffle helper. A drop is chosen in two parts: RandomNpcProp draws a number and PropForRoll
 * turns a given number into a prop, so the walk over the weights can be tested without chance.
 * Both tables are singletons filled by LoadFromText or Load, and range faults must fail the load
 * with a log line that names the element.
 */
#include "battle/GameStaticsFixture.h"
#include "battle/MoneyPropConfig.h"
#include "battle/NpcPropConfig.h"
#include "battle/Utils.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::Log;
using platform::Random;

namespace {

// The weights cover three situations: kind 1 has 1 and 3 (total 4), kind 2 has a zero beside a 2,
// and kind 3 has nothing but a zero.
const char* kDrops = R"(<?xml version="1.0"?>
<NpcProps>
  <Npc NpcId="1"><P PropId="1" Name="Coin" Num="1" Ratio="1"/><P PropId="2" Name="Fix" Num="2" Ratio="3"/></Npc>
  <Npc NpcId="2"><P PropId="3" Name="Fire" Num="1" Ratio="0"/><P PropId="4" Name="Shield" Num="1" Ratio="2"/></Npc>
  <Npc NpcId="3"><P PropId="5" Name="Magnet" Num="1" Ratio="0"/></Npc>
</NpcProps>)";

class PropTablesTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        // Loads after the base SetUp, because that resets the static records the table lives in.
        ASSERT_TRUE(NpcPropConfig::Instance().LoadFromText(kDrops, "test"));
    }
};

TEST_F(PropTablesTest, RollsWalkTheWeightsInDocumentOrder) {
    const auto entry = NpcPropConfig::Instance().npc_prop_list.find(1);
    ASSERT_TRUE(entry);
    // Roll 0 falls within the first weight of 1; rolls 1, 2 and 3 fall within the second weight of
    // 3. Valid rolls therefore run from 0 to the total minus 1.
    const int expected[] = {1, 2, 2, 2}; // weights 1 and 3
    for (int r = 0; r < 4; ++r) {
        const auto prop = NpcPropConfig::PropForRoll(*entry, r);
        ASSERT_TRUE(prop) << r;
        EXPECT_EQ(prop->prop_id, expected[r]) << "roll " << r;
    }
}

TEST_F(PropTablesTest, WeightOneOfFourIsDrawnAboutAQuarterOfTheTime) {
    constexpr int kDraws = 4000;
    int first = 0;
    for (int i = 0; i < kDraws; ++i) {
        const auto prop = NpcPropConfig::Instance().RandomNpcProp(1);
        ASSERT_TRUE(prop);
        if (prop->prop_id == 1) ++first;
    }
    // With 4000 draws the standard deviation of the share is about 0.007, so 0.03 is more than
    // four of them, and the fixture's fixed seed makes the result repeatable.
    EXPECT_NEAR(static_cast<double>(first) / kDraws, 0.25, 0.03);
}

TEST_F(PropTablesTest, ZeroWeightsAndUnknownKindsDropNothingOrTheOther) {
    for (int i = 0; i < 50; ++i) {
        const auto prop = NpcPropConfig::Instance().RandomNpcProp(2);
        ASSERT_TRUE(prop);
        EXPECT_EQ(prop->prop_id, 4) << "a weight of 0 is never drawn";
    }
    // The entry exists but its weights add up to 0, leaving no roll to make, so the result is
    // empty just as for an unknown kind.
    EXPECT_FALSE(NpcPropConfig::Instance().RandomNpcProp(3)) << "all weights 0";
    EXPECT_FALSE(NpcPropConfig::Instance().RandomNpcProp(99)) << "kind without an entry";
}

TEST_F(PropTablesTest, RepeatedEnemyKindFailsTheLoad) {
    const char* text = R"(<?xml version="1.0"?>
<R><Npc NpcId="1"/><Npc NpcId="1"/></R>)";
    EXPECT_FALSE(NpcPropConfig::Instance().LoadFromText(text, "Config/NpcProps.xml"));
    EXPECT_TRUE(Log::contains("Config/NpcProps.xml: element R/Npc[2] (line 2), attribute "
                              "'NpcId': 1 repeats an earlier NpcId in the file"));
    // The failed load has replaced the three kinds from SetUp and kept the one entry it read
    // before the repeat.
    EXPECT_EQ(NpcPropConfig::Instance().npc_prop_list.size(), 1u);
}

TEST_F(PropTablesTest, CountsAndWeightsOutsideTheirRangeFailTheLoad) {
    const std::pair<std::string, const char*> drops[] = {
        {R"(<P PropId="1" Name="Coin" Num="1" Ratio="-4"/>)", "'Ratio': -4 is outside 0..1000000"},
        {R"(<P PropId="1" Name="Coin" Num="2000000000" Ratio="1"/>)",
         "'Num': 2000000000 is outside"},
    };
    for (const auto& [drop, says] : drops) {
        // Each round must find its own error, and both rounds expect the same element path, so
        // lines from the round before have to go.
        Log::drain();
        EXPECT_FALSE(NpcPropConfig::Instance().LoadFromText(
            "<?xml version=\"1.0\"?>\n<R><Npc NpcId=\"1\">" + drop + "</Npc></R>", "drops.xml"));
        EXPECT_TRUE(Log::contains(says)) << ::testing::PrintToString(Log::peek());
        EXPECT_TRUE(Log::contains("drops.xml: element R/Npc[1]/P[1] (line 2)"));
    }
    Log::drain();
    EXPECT_FALSE(MoneyPropConfig::Instance().LoadFromText(
        R"(<?xml version="1.0"?>
<R><P ItemId="1" PropId="15" Name="a" Desc="d" Num="1" Ratio="1" Cost="-10" Unit="u"/></R>)",
        "money.xml"));
    EXPECT_TRUE(Log::contains("'Cost': -10 is outside 0..1000000000"));
}

// Case and trailing spaces count, and a name that matches nothing gives -1.
TEST_F(PropTablesTest, PropNamesAreComparedExactly) {
    const std::pair<const char*, int> cases[] = {
        {"FirePower", 15}, {"FixBox", 11}, {"Shield", 14}, {"Speed", 12},
        {"speed", -1},     {"Speed ", -1}, {"", -1},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(MoneyPropConfig::StringToPropId(name), id) << name;
}

TEST_F(PropTablesTest, MoneyPropLookupsTakeTheFirstRecordInFileOrder) {
    platform::World world;
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/battle");
    MoneyPropConfig& config = MoneyPropConfig::Instance();
    ASSERT_TRUE(config.Load());
    const auto speed = config.getMoneyPropByPropName("Speed");
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->item_id, 7) << "file order, not key order";
    EXPECT_FLOAT_EQ(speed->ratio, 1.5f);
    EXPECT_EQ(config.getMoneyPropByPropId(15)->item_id, 1);
    // Prop 11 is a known id, the one "FixBox" maps to, but the loaded table has no record for it,
    // so the lookup comes back empty.
    EXPECT_FALSE(config.getMoneyPropByPropId(11));
    EXPECT_FALSE(config.getMoneyPropByPropName("Magnet"));
}

TEST_F(PropTablesTest, ShuffleMakesAPermutationAndSmallListsDrawNothing) {
    std::vector<int> list = {1, 2, 3, 4, 5};
    Utils::Shuffle(list);
    // Sorting removes the order, so the check is that no element was lost or doubled, whatever
    // order the shuffle gave.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));

    // Shuffling lists of one and zero elements must leave the random sequence where it was: the
    // next draw after them has to equal the first draw after the same seed.
    Random::seed(7);
    std::vector<int> one = {42};
    std::vector<int> none;
    Utils::Shuffle(one);
    Utils::Shuffle(none);
    const int afterShuffles = Random::range(0, 1 << 30);
    Random::seed(7);
    EXPECT_EQ(afterShuffles, Random::range(0, 1 << 30)) << "no draw was taken";
    EXPECT_EQ(one, std::vector<int>{42});
}

} // namespace
