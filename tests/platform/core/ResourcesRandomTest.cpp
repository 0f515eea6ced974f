/*
 * Covers two separate services: Resources, which reads files below a root folder, and Random,
 * whose sequence follows from its seed. Refusals are tested first on the text of a path alone and
 * then with real links on disk, whose targets the text cannot reveal. A refused read just gives an
 * empty result, so the log is drained beforehand and then searched for the reason.
 */
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <stdlib.h>

using namespace platform;

namespace {

TEST(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Dots count only as a whole segment: ".." between slashes is refused, while "a..b" is an
    // ordinary name.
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
    // This path would lead back to an existing file inside the root, yet it is refused, because
    // ".." is judged by the text and not by where it ends up.
    EXPECT_FALSE(res.readText("../core/Scenes/Gate", {".json"}));
    EXPECT_TRUE(Log::contains("resource path refused"));
    const auto text = res.readText("Scenes/Gate", {".json"});
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("entities"), std::string::npos);
    EXPECT_TRUE(res.readText("Scenes/Gate.json", {".json"})) << "an extension may be given";
}

TEST(ResourcesTest, LinksLeadingOutsideTheRootAreRefused) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "resources-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer, and dir
    // can be set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "root" / "Config");
    std::ofstream(dir / "secret.txt") << "outside";
    std::ofstream(dir / "root" / "Config" / "Inside.txt") << "inside";
    fs::create_symlink(dir / "secret.txt", dir / "root" / "Config" / "Escape.txt");
    // Up points at the folder above the root, so "Up/secret" names secret.txt through a linked
    // folder, while Escape links to the file directly.
    fs::create_directory_symlink(dir, dir / "root" / "Up");
    fs::create_symlink(dir / "root" / "Config" / "Inside.txt", dir / "root" / "Alias.txt");

    Resources res(dir / "root");
    Log::drain();
    EXPECT_FALSE(res.readText("Config/Escape"));
    EXPECT_FALSE(res.readText("Up/secret"));
    EXPECT_TRUE(Log::contains("resource path refused: 'Up/secret' leads outside"));
    EXPECT_EQ(res.readText("Alias"), "inside") << "a link that stays inside is followed";
    EXPECT_EQ(res.readText("Config/Inside"), "inside");
    fs::remove_all(dir);
}

TEST(RandomTest, WholeNumbersExcludeTheUpperBoundAndFractionsIncludeBoth) {
    Random::seed(42);
    std::set<int> seen;
    // With 2000 draws from three values, each one is as good as certain to turn up, which the size
    // of the set confirms below.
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
