/*
 * Runs the game's sweep mode, which plays several seeds of each chosen level and prints a markdown
 * table, and checks the --upgrades values that sweeps and single battles accept. cells() splits
 * one output line and parseTable() turns a whole run into a SweepTable, which the tests read by
 * level and column position. TMPDIR is pointed at a directory owned by the test, so anything a
 * sweep leaves behind shows up as a non-empty directory.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The cells of a markdown table row "| a | b |", trimmed; empty for any other line.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    // The length check comes first because front() and back() need a character, and a lone | can't
    // be both borders of a row.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return out;
    // Both outer bars are cut off, so they don't produce empty cells at the ends: "| a | b |"
    // becomes " a | b " and splits into a and b.
    std::stringstream in(line.substr(1, line.size() - 2));
    for (std::string cell; std::getline(in, cell, '|');) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        // A cell of spaces alone has no first character to cut from and becomes an empty string,
        // keeping later cells in their columns.
        out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return out;
}

// A row keeps the level as its cell 0 as well as using it as the key, so cell positions match
// those of columns.
struct SweepTable {
    std::vector<std::string> header; // lines before the table
    std::vector<std::string> columns;
    std::map<int, std::vector<std::string>> rows; // by level number
};

// The first table row supplies the column names, and whether they are set yet tells the parts
// apart. Plain lines before it are kept as header, those after it are ignored. A second row for a
// level would replace the first.
SweepTable parseTable(const ProgramRun& run) {
    SweepTable table;
    for (const std::string& line : run.lines) {
        const auto row = cells(line);
        if (row.empty()) {
            if (table.columns.empty() && !line.empty()) table.header.push_back(line);
        } else if (table.columns.empty()) {
            table.columns = row;
        } else if (row[0].find_first_not_of("-:") != std::string::npos) {
            table.rows[std::stoi(row[0])] = row;
        }
    }
    return table;
}

// The order matters as much as the names, since the tests pick cells by index: 1 to 4 are the
// counts, 5 to 8 the figures derived from them.
const std::vector<std::string> kColumns = {"Level",    "Wins",        "Losses",
                                           "Timeouts", "Errors",      "Win %",
                                           "Median s", "x real time", "Mean coins"};

std::string sweepCommand(const std::string& tmp, const std::string& args) {
    return "TMPDIR=" + tmp + " " + TANK_GAME_BINARY + " --resources " + TANK_RESOURCE_DIR + " " +
           args;
}

TEST(SweepTest, ATinySweepCountsEveryBattleOfEveryLevelAndCleansUp) {
    TempDir tmp;
    const std::string args = "--sweep 1,3 --seeds 2 --max-seconds 30 --jobs 2";
    const ProgramRun run = runCommand(sweepCommand(tmp.path, args));
    EXPECT_EQ(run.status, 0);
    const SweepTable table = parseTable(run);
    ASSERT_EQ(table.columns, kColumns);
    ASSERT_EQ(table.rows.size(), 2u);
    for (int level : {1, 3}) {
        ASSERT_TRUE(table.rows.count(level)) << level;
        const auto& row = table.rows.at(level);
        ASSERT_EQ(row.size(), kColumns.size());
        const int wins = std::stoi(row[1]), losses = std::stoi(row[2]);
        const int timeouts = std::stoi(row[3]), errors = std::stoi(row[4]);
        EXPECT_EQ(errors, 0) << level;
        // With --seeds 2 there are two battles per level, and each must land in exactly one of the
        // outcome columns.
        EXPECT_EQ(wins + losses + timeouts, 2) << level;
        // One win out of two gives 50. The tolerance of 0.05 leaves room for a percentage rounded
        // to one decimal.
        EXPECT_NEAR(std::stod(row[5]), 100.0 * wins / 2, 0.05) << level;
        const double median = std::stod(row[6]);
        EXPECT_GT(median, 0.0) << level;
        EXPECT_LE(median, 30.1) << level; // a timeout stops at the limit
        EXPECT_GT(std::stod(row[7]), 1.0) << level << ": battles run faster than real time";
        EXPECT_GE(std::stod(row[8]), 0.0) << level;
    }
    ASSERT_GE(table.header.size(), 2u);
    EXPECT_NE(table.header[0].find(args), std::string::npos) << table.header[0];
    EXPECT_NE(table.header[1].find("start (every attribute at level 1)"), std::string::npos)
        << table.header[1];
    // Every battle's store directory is gone.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

TEST(SweepTest, BattlesWithoutAResultCountAsErrorsAndFailTheRun) {
    TempDir tmp;
    // Children that cannot find the battle's resources end before printing a result.
    const ProgramRun run =
        runCommand("TMPDIR=" + tmp.path + " " + TANK_GAME_BINARY + " --resources " + tmp.path +
                   " --sweep 2 --seeds 2 --upgrades max");
    EXPECT_NE(run.status, 0);
    const SweepTable table = parseTable(run);
    ASSERT_TRUE(table.rows.count(2));
    // Both battles are counted in the fifth cell, the errors. With no finished battle there is
    // nothing to average, so the last four cells hold a dash, which stod could not read.
    EXPECT_EQ(table.rows.at(2),
              (std::vector<std::string>{"2", "0", "0", "0", "2", "-", "-", "-", "-"}));
    ASSERT_GE(table.header.size(), 2u);
    EXPECT_NE(table.header[1].find("max (every attribute at level 15)"), std::string::npos)
        << table.header[1];
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

TEST(SweepTest, UpgradeLevelsOutsideTheRangeAreRefused) {
    // These are one above the top level of 15, one below 0, a number with a letter after it, and a
    // known word in the wrong case.
    for (const char* level : {"16", "-1", "3x", "MAX"}) {
        const ProgramRun run = runGame(std::string("--level 1 --frames 1 --upgrades ") + level);
        EXPECT_NE(run.status, 0) << level;
        // With no output lastJson gives null, and with plain text a discarded value; is_object()
        // is false for both.
        EXPECT_FALSE(lastJson(run).is_object()) << level;
    }
}

TEST(SweepTest, MalformedLevelListsAreRefusedBeforeAnyBattle) {
    // The lists cover a range starting at 0, a level that is too high, a reversed range, an empty
    // item, a letter, a range without an end and trailing text. The quotes pass each one through
    // the shell as a single argument.
    for (const char* levels : {"0-3", "21", "3-1", "1,,2", "a", "1-", "5x"}) {
        const ProgramRun run =
            runCommand(std::string(TANK_GAME_BINARY) + " --sweep '" + levels + "' --seeds 1");
        EXPECT_NE(run.status, 0) << levels;
        EXPECT_TRUE(parseTable(run).columns.empty()) << levels;
    }
}

TEST(SweepTest, TheUpgradeSettingIsStoredBeforeTheBattle) {
    // Pairs the setting with the name the result line repeats and the level all attributes must
    // then have. Giving no option and asking for 0 both lead to level 0, and only the reported
    // name tells them apart.
    struct Case {
        const char* args;
        const char* reported; // "upgrades" of the result line, "" for null
        int level;            // of every attribute
    };
    // A fresh store holds no upgrade levels until something stores them.
    for (const Case& c :
         {Case{"", "", 0}, Case{"--upgrades start", "start", 1}, Case{"--upgrades max", "max", 15},
          Case{"--upgrades 0", "0", 0}, Case{"--upgrades 7", "7", 7}}) {
        const ProgramRun run =
            runGame(std::string("--level 1 --autoplay --seed 1 --frames 1 ") + c.args);
        EXPECT_EQ(run.status, 0) << c.args;
        const nlohmann::json j = lastJson(run);
        ASSERT_TRUE(j.is_object()) << c.args;
        EXPECT_EQ(j["upgrades"].is_null() ? "" : j["upgrades"].get<std::string>(), c.reported);
        // The parentheses build six copies of the level, for example 7,7,7,7,7,7; braces would
        // make a list of the two numbers.
        EXPECT_EQ(j["attribute_levels"], nlohmann::json(std::vector<int>(6, c.level))) << c.args;
    }
}

} // namespace
