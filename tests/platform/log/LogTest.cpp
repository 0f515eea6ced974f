#include "platform/log/Log.h"
#include "platform/log/LogText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using platform::Log;
using platform::LogLevel;

namespace {

// A value whose formatting itself writes a log line.
struct Chatty {
    int value = 0;
};

} // namespace

// A specialisation of fmt's template can't stand inside the unnamed namespace, which is why that
// is closed above and opened again below.
template <>
struct fmt::formatter<Chatty> : fmt::formatter<int> {
    auto format(const Chatty& c, format_context& ctx) const {
        // Runs while the outer line is half formatted; a single buffer shared by both lines would
        // be overwritten here.
        Log::debug("formatting chatty {}", c.value);
        return fmt::formatter<int>::format(c.value, ctx);
    }
};

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::drain(); }
    void TearDown() override { Log::drain(); }
};

TEST_F(LogTest, LinesComeBackOldestFirstAndDrainKeepsTheLevelsAsked) {
    Log::debug("d {}", 1);
    Log::info("i {} {}", 2, "two");
    // 3.25 is exact in binary and lies midway, so it rounds to the even digit and prints as 3.2.
    Log::warn("w {:.1f}", 3.25);
    Log::error("e {}", std::string(40, 'x'));
    EXPECT_EQ(Log::peek(),
              (std::vector<std::string>{"d 1", "i 2 two", "w 3.2", "e " + std::string(40, 'x')}));
    EXPECT_TRUE(Log::contains("two"));
    // The level picks what is returned, not what is removed: the debug and info lines are gone as
    // well.
    EXPECT_EQ(Log::drain(LogLevel::Warn),
              (std::vector<std::string>{"w 3.2", "e " + std::string(40, 'x')}));
    EXPECT_TRUE(Log::peek().empty());
    EXPECT_FALSE(Log::contains("two"));
}

TEST_F(LogTest, TheCaptureKeepsTheNewestLinesInOrderAcrossWrapsAndDrains) {
    // Several passes, so the ring has wrapped (and been cleared mid-ring) before each check.
    for (std::size_t extra : {std::size_t{10}, Log::kCaptureLimit + 7, std::size_t{3}}) {
        const std::size_t total = Log::kCaptureLimit + extra;
        for (std::size_t i = 0; i < total; ++i) Log::info("line {}", i);
        const std::vector<std::string> lines = Log::drain();
        ASSERT_EQ(lines.size(), Log::kCaptureLimit) << extra;
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], "line " + std::to_string(total - Log::kCaptureLimit + i)) << extra;
        // Fewer lines than the ring holds, after a drain, come back alone and in order.
        Log::info("after {}", extra);
        Log::info("and more");
        EXPECT_EQ(Log::drain(),
                  (std::vector<std::string>{"after " + std::to_string(extra), "and more"}));
    }
}

TEST_F(LogTest, AFormatterThatLogsKeepsBothLinesWhole) {
    Log::info("outer {} end", Chatty{7});
    // The inner line is complete before the outer one, so it comes first.
    EXPECT_EQ(Log::drain(), (std::vector<std::string>{"formatting chatty 7", "outer 7 end"}));
}

std::string readFile(const std::filesystem::path& file) {
    // A file that can't be opened reads as empty text, so a check that some text is absent proves
    // little without one for text that is present.
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LogDir {
    LogDir() {
        char pattern[] = "/tmp/tankgame-log-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path = made;
    }
    ~LogDir() {
        EXPECT_TRUE(Log::setFile({}));
        Log::setLevel(LogLevel::Info);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

TEST_F(LogTest, TheFileTakesLinesFromTheLevelUpAndTheCaptureTakesAll) {
    LogDir dir;
    ASSERT_FALSE(dir.path.empty());
    EXPECT_EQ(Log::level(), LogLevel::Info); // the default
    const auto file = dir.path / "sub" / "game.log";
    ASSERT_TRUE(Log::setFile(file));
    Log::debug("quiet detail");
    Log::info("worth keeping");
    Log::setLevel(LogLevel::Debug);
    Log::debug("asked for detail");
    Log::setLevel(LogLevel::Error);
    Log::warn("below error");
    EXPECT_TRUE(Log::setFile({}));
    const std::string text = readFile(file);
    EXPECT_EQ(text.find("quiet detail"), std::string::npos);
    EXPECT_NE(text.find("worth keeping"), std::string::npos);
    EXPECT_NE(text.find("asked for detail"), std::string::npos);
    EXPECT_EQ(text.find("below error"), std::string::npos);
    EXPECT_EQ(Log::drain(), (std::vector<std::string>{"quiet detail", "worth keeping",
                                                      "asked for detail", "below error"}));
}

TEST_F(LogTest, TheFileRollsOverAndKeepsAFixedNumberOfOldFiles) {
    LogDir dir;
    ASSERT_FALSE(dir.path.empty());
    const auto file = dir.path / "game.log";
    constexpr std::size_t kBytes = 2048;
    ASSERT_TRUE(Log::setFile(file, kBytes, 2));
    for (int i = 0; i < 2000; ++i) Log::info("line {} {}", i, std::string(40, 'x'));
    EXPECT_TRUE(Log::setFile({}));
    Log::drain();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        names.push_back(entry.path().filename().string());
        EXPECT_LE(entry.file_size(), kBytes) << names.back();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"game.1.log", "game.2.log", "game.log"}));
    EXPECT_NE(readFile(file).find("line 1999 "), std::string::npos);
}

TEST(LogLevelTest, NamesReadAsLevels) {
    EXPECT_EQ(platform::logLevelFromName("debug"), LogLevel::Debug);
    EXPECT_EQ(platform::logLevelFromName("info"), LogLevel::Info);
    EXPECT_EQ(platform::logLevelFromName("warn"), LogLevel::Warn);
    EXPECT_EQ(platform::logLevelFromName("warning"), LogLevel::Warn);
    EXPECT_EQ(platform::logLevelFromName("error"), LogLevel::Error);
    // Unknown and empty names give no level instead of a default, so the caller has to choose one.
    EXPECT_EQ(platform::logLevelFromName("loud"), std::nullopt);
    EXPECT_EQ(platform::logLevelFromName(""), std::nullopt);
}

TEST(LogText, ShortensBetweenCharactersAndSaysHowLongTheTextWas) {
    using platform::LogText;
    // The limit covers the text kept, not the added note, so "abcdef" at 4 comes back longer than
    // 4. In the emoji row a cut at 3 falls inside the four bytes after "a" and backs off to 1.
    // That literal is split because "b" is a hex digit and would otherwise join the escape before
    // it.
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"short", 80, "short"},
        {"abcdef", 4, "abcd... (6 bytes)"},
        // 3-byte characters: a cut at 4 or 5 bytes backs off to the end of the first one.
        {"失败失败", 4, "失... (12 bytes)"},
        {"失败失败", 5, "失... (12 bytes)"},
        {"失败失败", 6, "失败... (12 bytes)"},
        {"a\xF0\x9F\x98\x80"
         "b",
         3, "a... (6 bytes)"}, // a 4-byte emoji is kept whole or not at all
        // Not UTF-8 to begin with: cut where the byte count says.
        {std::string(8, '\x80'), 4, std::string(4, '\x80') + "... (8 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogText::shorten(c.text, c.max), c.expected) << c.text;
}

} // namespace
