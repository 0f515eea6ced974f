#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

namespace {

TEST(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"Config/Levels", true},
        {"UI/MainPanel", true},
        {"../etc/passwd", false},
        {"/etc/passwd", false},
        {"UI/../../x", false},
        {"UI//Main", false},
        {"", false},
        {"UI\\Main", false},
        {"./UI", false},
        {"C:/x", false},
        {"Prefabs/a..b", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::isSafePath(c.path), c.safe) << c.path;

    Resources res(std::string(TANK_TEST_FIXTURES) + "/core");
    Log::drain();
    EXPECT_FALSE(res.readText("../core/Scenes/Gate", {".json"}));
    EXPECT_TRUE(Log::contains("resource path refused"));
    const auto text = res.readText("Scenes/Gate", {".json"});
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("entities"), std::string::npos);
    EXPECT_TRUE(res.readText("Scenes/Gate.json", {".json"})) << "an extension may be given";
}

TEST(RandomTest, WholeNumbersExcludeTheUpperBoundAndFractionsIncludeBoth) {
    Random::seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::range(5, 5), 5) << "an empty range gives its lower bound";
    EXPECT_FLOAT_EQ(Random::range(2.0f, 2.0f), 2.0f);

    Random::seed(7);
    const int a = Random::range(0, 1000000);
    Random::seed(7);
    EXPECT_EQ(Random::range(0, 1000000), a) << "a seed repeats the sequence";
}

} // namespace
