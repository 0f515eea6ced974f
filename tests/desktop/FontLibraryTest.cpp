/*
 * Tests how text becomes lines of glyphs: first the UTF-8 decoding, which needs no font, then line
 * breaking and measuring with an installed font. The layout tests share a fixture whose layout
 * member is overwritten by each layout call, so the width checks read the lines that the latest
 * call left behind.
 */
#include "platform/desktop/FontLibrary.h"

#include "platform/desktop/FontLocator.h"
#include "platform/desktop/TtfTextMeasurer.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

namespace {

using testcases::PrintTo;

using platform::desktop::FontLibrary;

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> expected;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesAndReplacesMalformedBytes) {
    std::vector<char32_t> out;
    FontLibrary::decodeUtf8(GetParam().bytes, out);
    EXPECT_EQ(out, GetParam().expected);
}

// A malformed sequence gives one U+FFFD per byte, not one per sequence: E4 B8 lacks its third byte
// and yields two, while ED A0 80 would decode to the surrogate U+D800 and yields three.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Test,
    ::testing::Values(
        Utf8Case{"Ascii", "Ab", {'A', 'b'}},
        Utf8Case{"TwoThreeFour", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {0xE9, 0x4E2D, 0x1F600}},
        Utf8Case{"LoneContinuation", "a\x80z", {'a', 0xFFFD, 'z'}},
        Utf8Case{"CutShort", "\xE4\xB8", {0xFFFD, 0xFFFD}},
        Utf8Case{"Surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout with the real default font; skipped where none is installed.
class FontLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        fonts = std::make_unique<FontLibrary>(platform::desktop::FontLocator::defaultFont());
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so font is not used
        // while it is still -1.
        if (!fonts->hasDefaultFont()) GTEST_SKIP() << "no Chinese-capable font installed";
        font = fonts->resolve({}, nullptr);
    }
    // Lays the text out at size 20 and turns each line back into a string, with # for a character
    // outside ASCII. A maxWidth of 0 sets no limit, so only newlines break.
    std::vector<std::string> lines(std::string_view text, float maxWidth) {
        fonts->layout(font, 20, text, maxWidth, layout);
        std::vector<char32_t> cps;
        FontLibrary::decodeUtf8(text, cps);
        std::vector<std::string> out;
        for (const auto& l : layout.lines) {
            std::string s;
            for (std::size_t i = l.first; i < l.first + l.count; ++i) {
                const char32_t c = layout.glyphs[i].codepoint;
                s += c < 0x80 ? std::string(1, char(c)) : std::string("#");
            }
            out.push_back(s);
        }
        return out;
    }
    std::unique_ptr<FontLibrary> fonts;
    FontLibrary::Layout layout;
    int font = -1;
};

TEST_F(FontLayoutTest, LinesBreakAtNewlinesAndWhereTheWidthRunsOut) {
    EXPECT_EQ(lines("one\ntwo", 0), (std::vector<std::string>{"one", "two"}));
    const float word = [&] {
        fonts->layout(font, 20, "tank", 0, layout);
        return layout.size.x;
    }();
    // One and a half words leave no room for a second word, so each stands on its own line.
    EXPECT_EQ(lines("tank tank tank", word * 1.5f),
              (std::vector<std::string>{"tank", "tank", "tank"}))
        << "at spaces, the spaces dropped";
    EXPECT_GE(lines("tanktanktank", word * 1.5f).size(), 2u) << "a word too long is cut";
    for (const auto& l : layout.lines) EXPECT_LE(l.width, word * 1.5f);
    // Chinese breaks between any two characters: 6 of them, 20 px each, in 50 px.
    EXPECT_EQ(lines("坦克大战游戏", 50.0f).size(), 3u);
    for (const auto& l : layout.lines) EXPECT_LE(l.width, 50.0f);
}

TEST_F(FontLayoutTest, MeasurerAgreesWithTheLayout) {
    const platform::desktop::TtfTextMeasurer measurer(*fonts);
    const glm::vec2 cjk = measurer.measure("中文", 40.0f);
    EXPECT_NEAR(cjk.x, 80.0f, 6.0f) << "Chinese characters are a square of the font size";
    const glm::vec2 one = measurer.measure("Tank", 40.0f),
                    two = measurer.measure("Tank\nTank", 40.0f);
    // The width is that of the widest line, so repeating the word on a second line leaves it alone
    // while the height doubles.
    EXPECT_FLOAT_EQ(one.x, two.x);
    EXPECT_FLOAT_EQ(two.y, 2.0f * one.y);
    EXPECT_NEAR(measurer.measure("Tank", 80.0f).x, 2.0f * one.x, 3.0f);
    EXPECT_EQ(measurer.measure("", 40.0f).x, 0.0f);
}

} // namespace
