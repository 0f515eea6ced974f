#include "platform/desktop/FontLocator.h"

#include <gtest/gtest.h>

namespace {

using platform::desktop::FontLocator;

// Through the fontconfig library: the shipped CJK font is found by family and by language,
// and a language no installed font covers finds nothing rather than a stand-in.
TEST(FontLocatorTest, FontconfigFindsTheChineseFontAndRefusesUncoveredLanguages) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FontLocator::kDefaultPath, ec))
        GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    const auto byFamily = FontLocator::fontconfigMatch("WenQuanYi Micro Hei", "zh-cn");
    ASSERT_TRUE(byFamily);
    EXPECT_NE(byFamily->filename().string().find("wqy"), std::string::npos) << *byFamily;
    const auto byLanguage = FontLocator::fontconfigMatch(":lang=zh-cn", "zh-cn");
    ASSERT_TRUE(byLanguage);
    EXPECT_TRUE(std::filesystem::is_regular_file(*byLanguage, ec));
    // Klingon: no font here covers it.
    EXPECT_FALSE(FontLocator::fontconfigMatch(":lang=tlh", "tlh"));
    EXPECT_EQ(FontLocator::defaultFont(), std::filesystem::path(FontLocator::kDefaultPath));
}

} // namespace
