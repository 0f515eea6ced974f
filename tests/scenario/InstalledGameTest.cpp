#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What `cmake --install` puts into a prefix, installed once for the suite.
class InstalledGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempDir>();
        const ProgramRun install = runCommand("cmake --install " + std::string(TANK_BUILD_DIR) +
                                              " --prefix " + prefix_->path + " >/dev/null");
        installed_ = install.status == 0;
    }
    static void TearDownTestSuite() { prefix_.reset(); }
    void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install failed"; }

    static std::filesystem::path path(const std::string& relative) {
        return std::filesystem::path(prefix_->path) / relative;
    }
    static ProgramRun program(const std::string& args) {
        return runCommand(path("bin/tankgame").string() + " " + args);
    }
    // The man page's text with roff's escaped hyphens as plain ones.
    static std::string manual() {
        return std::regex_replace(readText(path("share/man/man6/tankgame.6")), std::regex(R"(\\-)"),
                                  "-");
    }
    static std::string version() {
        const ProgramRun run = program("--version");
        if (run.status != 0 || run.lines.empty() || !run.lines[0].starts_with("tankgame "))
            return "";
        return run.lines[0].substr(9);
    }

    static std::unique_ptr<TempDir> prefix_;
    static bool installed_;
};
std::unique_ptr<TempDir> InstalledGameTest::prefix_;
bool InstalledGameTest::installed_ = false;

// The manual is written from --help, so no option the program offers is missing from it.
TEST_F(InstalledGameTest, TheManualListsEveryOptionOfHelp) {
    const ProgramRun help = program("--help");
    ASSERT_EQ(help.status, 0);
    std::set<std::string> options;
    const std::regex optionAtStart(R"(^  (?:-[a-z],)?(--[a-z][a-z0-9-]*))");
    for (const std::string& line : help.lines) {
        std::smatch m;
        if (std::regex_search(line, m, optionAtStart)) options.insert(m[1]);
    }
    ASSERT_GT(options.size(), 20u) << "the help lists the options, one a line";
    for (const char* common : {"--headless", "--level", "--lang", "--data-dir", "--version"})
        EXPECT_TRUE(options.count(common)) << common;
#if TANK_HAS_DESKTOP
    for (const char* window : {"--size", "--fullscreen", "--record", "--screenshot"})
        EXPECT_TRUE(options.count(window)) << window;
#endif
    const std::string page = manual();
    for (const std::string& option : options) {
        // The whole option: --at is not found inside --at-real.
        const std::regex whole(option + R"((?![a-z0-9-]))");
        EXPECT_TRUE(std::regex_search(page, whole)) << option << " is missing from the manual";
    }
}

// What --help cannot say comes from the hand-written sections.
TEST_F(InstalledGameTest, TheManualHasTheSectionsHelpCannotHold) {
    struct Case {
        const char* section;
        const char* mentions;
    };
    const Case cases[] = {
        {".SH FILES", "$XDG_DATA_HOME/tankgame/prefs.db"},      // the saved game
        {".SH FILES", "$XDG_STATE_HOME/tankgame/tankgame.log"}, // the log
        {".SH \"KEYS AND GAMEPAD\"", "gamepad"},
        {".SH SESSIONS", "snapshot"},
        {".SH \"EXIT STATUS\"", "timeout"},
    };
    const std::string page = manual();
    for (const Case& c : cases) {
        const auto at = page.find(c.section);
        ASSERT_NE(at, std::string::npos) << c.section;
        const auto next = page.find("\n.SH ", at + 1);
        EXPECT_NE(page.substr(at, next - at).find(c.mentions), std::string::npos)
            << c.section << " should mention " << c.mentions;
    }
}

// One version, from the repository, in the program, its manual and its AppStream entry; a
// valid Debian version, so the package can carry it too.
TEST_F(InstalledGameTest, TheProgramTheManualAndTheMetainfoCarryOneVersion) {
    const std::string v = version();
    ASSERT_FALSE(v.empty()) << "tankgame --version prints 'tankgame <version>'";
    EXPECT_TRUE(std::regex_match(v, std::regex(R"([0-9][A-Za-z0-9.+~]*)"))) << v;
    std::string built = readText(std::string(TANK_BUILD_DIR) + "/version/version.txt");
    EXPECT_EQ(built, v + "\n");

    const std::string page = manual();
    const std::string th =
        page.substr(page.find(".TH "), page.find('\n', page.find(".TH ")) - page.find(".TH "));
    EXPECT_NE(th.find("tankgame " + v), std::string::npos) << th;

    const std::string metainfo =
        readText(path("share/metainfo/example.tankgame.Tank.metainfo.xml"));
    EXPECT_NE(metainfo.find("<release version=\"" + v + "\""), std::string::npos);
    EXPECT_NE(metainfo.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
    EXPECT_NE(metainfo.find("<li>"), std::string::npos) << "release notes";
}

// The icon in every size a desktop asks the hicolor theme for.
TEST_F(InstalledGameTest, TheIconComesInTheHicolorSizes) {
    for (int size : {48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        const std::string png =
            readText(path("share/icons/hicolor/" + n + "x" + n + "/apps/tankgame.png"));
        ASSERT_GT(png.size(), 24u) << n;
        auto be32 = [&png](std::size_t at) {
            return int(std::uint8_t(png[at])) << 24 | int(std::uint8_t(png[at + 1])) << 16 |
                   int(std::uint8_t(png[at + 2])) << 8 | int(std::uint8_t(png[at + 3]));
        };
        EXPECT_EQ(be32(16), size) << "width of the " << n << " icon";
        EXPECT_EQ(be32(20), size) << "height of the " << n << " icon";
    }
}

} // namespace
