/*
 * Feeds small XML texts to the level table and checks the records it builds, the rule for the next
 * sub-level, and what stays in the table when a load fails. The string builders nest from a unit
 * group up to a whole document, and LoadFromText takes the result, so only the last two tests read
 * real resources. The table is a singleton, so these tests depend on the fixture resetting it
 * around each one. Faults come back as a false result plus a log line, which is why the log is
 * drained and then searched.
 */
#include "battle/LevelConfig.h"
#include "battle/GameStaticsFixture.h"
#include "battle/Utils.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <string>

using platform::Log;

namespace {

using testcases::PrintTo;

const char* kHeader = "<?xml version=\"1.0\"?>\n";

std::string level(int id, const std::string& subs = "") {
    return "<L LevelId=\"" + std::to_string(id) + "\" Name=\"n\" WaveInterval=\"10\">" + subs +
           "</L>";
}
std::string sub(int id, const std::string& npcs = "") {
    return "<S SubLevelId=\"" + std::to_string(id) +
           "\" Name=\"s\" NpcNum=\"5\" WaveNum=\"2\" WaveInterval=\"7.5\">" + npcs + "</S>";
}
// Blood and num are passed as text so that a case can plant a value that does not parse or is out
// of range.
std::string npc(int id, const char* blood = "30", const char* num = "3") {
    return "<N NpcId=\"" + std::to_string(id) + "\" Blood=\"" + blood + "\" Damage=\"8\" Num=\"" +
           num + "\" Boss=\"0\"/>";
}
// Takes the three ranged attributes as text and always holds one valid unit group, so a failure
// can only come from the value under test.
std::string subWith(const char* npcNum, const char* waveNum, const char* interval) {
    return std::string("<S SubLevelId=\"1\" Name=\"s\" NpcNum=\"") + npcNum + "\" WaveNum=\"" +
           waveNum + "\" WaveInterval=\"" + interval + "\">" + npc(1) + "</S>";
}
// The inner parentheses matter: they build a std::string first, since adding kHeader directly to
// the literal would be adding two pointers.
std::string file(const std::string& levels) { return kHeader + ("<Root>" + levels + "</Root>"); }

class LevelConfigTest : public GameStaticsTest {};

struct NextCase {
    int level, sub, nextLevel, nextSub;
};

// gtest finds this overload through the argument's namespace, so it has to stay beside NextCase.
void PrintTo(const NextCase& c, std::ostream* os) {
    *os << c.level << "-" << c.sub << " -> " << c.nextLevel << "-" << c.nextSub;
}
class NextSubLevelTest : public GameStaticsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextSubLevelTest, FollowsThePassedSubLevelWithoutConsultingTheFile) {
    // Level 2 holds four sub-levels and level 3 is absent: the rule ignores both.
    LevelConfig& config = LevelConfig::Instance();
    ASSERT_TRUE(config.LoadFromText(
        file(level(1, sub(1) + sub(2) + sub(3)) + level(2, sub(1) + sub(2) + sub(3) + sub(4))),
        "test"));
    const NextCase c = GetParam();
    const auto next = config.getNextLevelAndSubLevelId(c.level, c.sub);
    EXPECT_EQ(next.size(), 2u);
    // at() throws when the key is absent, so a renamed key fails the test instead of passing
    // unnoticed.
    EXPECT_EQ(next.at("next_level_id"), c.nextLevel);
    EXPECT_EQ(next.at("next_sub_level_id"), c.nextSub);
}

// Sub-levels 1 and 2 step forward within their level and 3 moves on: 2-3 gives 3-1 although level
// 2 has a fourth sub-level here, and 7-3 gives 8-1 with neither level in the table. Starting from
// 0-0 leads to 1-1, while level 0 with a nonzero sub-level gives 0-0.
INSTANTIATE_TEST_SUITE_P(Rules, NextSubLevelTest,
                         ::testing::Values(NextCase{0, 0, 1, 1}, NextCase{0, 2, 0, 0},
                                           NextCase{2, 0, 2, 1}, NextCase{2, 1, 2, 2},
                                           NextCase{2, 3, 3, 1}, NextCase{7, 3, 8, 1}));

TEST_F(LevelConfigTest, ReadsRecordsByPositionAndAttribute) {
    LevelConfig& config = LevelConfig::Instance();
    ASSERT_TRUE(config.LoadFromText(
        file(level(1, sub(1, npc(1) + npc(101, "460.5"))) + level(2) + level(3) + level(4)),
        "test"));
    EXPECT_EQ(config.levels_num, 4);
    EXPECT_EQ(config.levels.size(), 4u);

    // A level without children still gets a record, with a count of 0 and an empty map, so callers
    // can tell it from an absent level.
    const auto empty = config.getLevel(2);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->sub_level_num, 0);
    EXPECT_TRUE(empty->sub_levels.empty());

    const auto s = config.getSubLevel(1, 1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->npc_num, 5);
    EXPECT_EQ(s->wave_num, 2);
    EXPECT_FLOAT_EQ(s->wave_interval, 7.5f);
    ASSERT_EQ(s->npcs.size(), 2u);
    EXPECT_EQ(s->npcs.begin()->first, 1) << "groups keep document order";
    EXPECT_FLOAT_EQ(s->npcs.find(101)->blood, 460.5f);
    EXPECT_EQ(s.get(), config.getSubLevel(1, 1).get()) << "lookups share the record";

    EXPECT_FALSE(config.getLevel(5));
    EXPECT_FALSE(config.getSubLevel(1, 2));
    EXPECT_FALSE(config.getSubLevel(9, 1)) << "an absent level answers none, not a crash";
    // Neither the good load nor the three lookups that find nothing may write a log line.
    EXPECT_TRUE(Log::drain().empty());
}

struct BadFile {
    const char* name;
    std::string text;
    std::string expectedLine; // part of the one error line
    // Counts the levels read in full before the fault. The level that holds the fault is not kept,
    // so a fault in the first gives 0 and one in the second gives 1.
    int levelsKept;
};
class LevelLoadErrorTest : public GameStaticsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LevelLoadErrorTest, StopsAtTheFaultKeepingEarlierLevels) {
    const BadFile& c = GetParam();
    LevelConfig& config = LevelConfig::Instance();
    EXPECT_FALSE(config.LoadFromText(c.text, "Config/Levels.xml"));
    const auto lines = Log::drain();
    // Has to be an ASSERT, because lines[0] is read below. It also shows that loading stops at the
    // first fault and does not report follow-up errors.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Config/Levels.xml"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expectedLine), std::string::npos) << lines[0];
    EXPECT_EQ(static_cast<int>(config.levels.size()), c.levelsKept);
}

// Positions in the expected paths count from 1 among siblings, and loose text counts as a node:
// "stray" after one level is (text)[2]. The lambda at the end turns each name into a test name, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelLoadErrorTest,
    ::testing::Values(
        BadFile{"RepeatedNpcId", file(level(1, sub(1)) + level(2, sub(1, npc(3) + npc(3)))),
                "element Root/L[2]/S[1]/N[2] (line 2), attribute 'NpcId': 3 repeats an earlier "
                "NpcId in this sub-level",
                1},
        BadFile{"RepeatedLevelId", file(level(1) + level(1)),
                "Root/L[2] (line 2), attribute 'LevelId'", 1},
        BadFile{"MissingAttribute", file(level(1) + "<L LevelId=\"2\" Name=\"n\"/>"),
                "Root/L[2] (line 2), attribute 'WaveInterval': missing", 1},
        BadFile{"BadNumber", file(level(1, sub(1, npc(1, "3O")))),
                "Root/L[1]/S[1]/N[1] (line 2), attribute 'Blood': '3O' is not a decimal number", 0},
        BadFile{"NotFinite", file(level(1, sub(1, npc(1, "nan")))), "is not a finite number", 0},
        // Counts and intervals have a range: a huge count would be allocated, a negative or
        // zero one would end or stall the battle at once.
        BadFile{"HugeGroup", file(level(1) + level(2, sub(1, npc(1, "30", "2000000000")))),
                "Root/L[2]/S[1]/N[1] (line 2), attribute 'Num': 2000000000 is outside 0..1000", 1},
        BadFile{"NegativeWaves", file(level(1, subWith("5", "-5", "7.5"))),
                "attribute 'WaveNum': -5 is outside 1..49", 0},
        BadFile{"NoUnits", file(level(1, subWith("0", "2", "7.5"))),
                "attribute 'NpcNum': 0 is outside 1..1000", 0},
        BadFile{"ZeroInterval", file(level(1, subWith("5", "2", "0"))),
                "attribute 'WaveInterval': 0 is outside 0.1..3600", 0},
        BadFile{"NegativeLevelInterval", file("<L LevelId=\"1\" Name=\"n\" WaveInterval=\"-1\"/>"),
                "attribute 'WaveInterval': -1 is outside 0.1..3600", 0},
        BadFile{"TextBetweenElements", file(level(1) + "stray"), "Root/(text)[2]", 1},
        BadFile{"NoDeclaration", "<Root>" + level(1) + "</Root>", "second node must be the root",
                0},
        BadFile{"NotXml", std::string(kHeader) + "<Root><L", "not readable as XML", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelConfigTest, ReadsTheResourceWithoutItsXmlExtension) {
    platform::World world;
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/battle");
    const auto text = Utils::LoadConfig("Config/Levels.xml");
    ASSERT_TRUE(text);
    // The name is given with its extension but read as "Config/Levels" with ".xml" as a candidate
    // extension; both ways must yield the same text.
    EXPECT_EQ(text, world.resources().readText("Config/Levels", {".xml"}));
    EXPECT_TRUE(LevelConfig::Instance().Load());
    EXPECT_TRUE(LevelConfig::Instance().getSubLevel(1, 1));
}

// A load that finds no resource differs from one that finds a faulty text: it fails before
// touching the table, so sub-level 1-1 from the first load can still be looked up.
TEST_F(LevelConfigTest, MissingResourceFailsAndKeepsTheTables) {
    platform::World world;
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/battle");
    ASSERT_TRUE(LevelConfig::Instance().Load());
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/battle/Missing");
    // Drops whatever the first load logged, so the line found below belongs to the failed one.
    Log::drain();
    EXPECT_FALSE(LevelConfig::Instance().Load());
    EXPECT_TRUE(Log::contains("Config/Levels.xml: resource not found"));
    EXPECT_TRUE(LevelConfig::Instance().getSubLevel(1, 1));
}

} // namespace
