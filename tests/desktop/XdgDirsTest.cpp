/*
 * Checks which config and state folders XdgDirs gives for an app name as the XDG variables change.
 * Each case pins HOME and both XDG variables through scoped guards, asks for the two folders, and
 * the guards restore the environment when the test body ends.
 */
#include "platform/desktop/XdgDirs.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using testcases::PrintTo;

using platform::desktop::XdgDirs;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The value is copied before the variable changes, since setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the guard; the callers here pass string literals.
    const char* name_;
    // Empty when the variable was unset before, which the destructor restores with unsetenv.
    std::optional<std::string> old_;
};

struct DirCase {
    const char* name;
    const char* config; // XDG_CONFIG_HOME, null for unset
    const char* state;  // XDG_STATE_HOME
    const char* expectConfig;
    const char* expectState;
};

class XdgDirsTest : public ::testing::TestWithParam<DirCase> {};

TEST_P(XdgDirsTest, FollowsTheBaseDirectoryRules) {
    const DirCase& c = GetParam();
    // Fixed so that the fallback paths can be written out in the cases.
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    ScopedEnv state("XDG_STATE_HOME", c.state);
    EXPECT_EQ(XdgDirs::config("tankgame"), std::filesystem::path(c.expectConfig));
    EXPECT_EQ(XdgDirs::state("tankgame"), std::filesystem::path(c.expectState));
}

INSTANTIATE_TEST_SUITE_P(
    Env, XdgDirsTest,
    ::testing::Values(DirCase{"Unset", nullptr, nullptr, "/home/player/.config/tankgame",
                              "/home/player/.local/state/tankgame"},
                      DirCase{"Set", "/cfg", "/st", "/cfg/tankgame", "/st/tankgame"},
                      DirCase{"RelativeIsIgnored", "cfg", "", "/home/player/.config/tankgame",
                              "/home/player/.local/state/tankgame"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
