#include "platform/log/Log.h"
#include "platform/log/LogText.h"

#include <gtest/gtest.h>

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

template <>
struct fmt::formatter<Chatty> : fmt::formatter<int> {
    auto format(const Chatty& c, format_context& ctx) const {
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
    Log::warn("w {:.1f}", 3.25);
    Log::error("e {}", std::string(40, 'x'));
    EXPECT_EQ(Log::peek(),
              (std::vector<std::string>{"d 1", "i 2 two", "w 3.2", "e " + std::string(40, 'x')}));
    EXPECT_TRUE(Log::contains("two"));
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
    EXPECT_EQ(Log::drain(), (std::vector<std::string>{"formatting chatty 7", "outer 7 end"}));
}

TEST(LogText, ShortensBetweenCharactersAndSaysHowLongTheTextWas) {
    using platform::LogText;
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
        {"a\xF0\x9F\x98\x80" "b", 3, "a... (6 bytes)"}, // a 4-byte emoji is kept whole or not at all
        // Not UTF-8 to begin with: cut where the byte count says.
        {std::string(8, '\x80'), 4, std::string(4, '\x80') + "... (8 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogText::shorten(c.text, c.max), c.expected) << c.text;
}

} // namespace
