/*
 * Exercises loading and saving of the desktop settings against real files in a temporary
 * directory. Saving is tested as a comparison with the state last loaded or saved, so the tests
 * delete or hand-write the file between calls to see whether it is touched. Loading is also tested
 * with damaged input, where the result must equal the defaults and the log must carry the reason.
 */
#include "platform/desktop/DesktopSettings.h"

#include "desktop/TempDir.h"
#include "platform/log/Log.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testcases::PrintTo;

using desktoptest::TempDir;
using platform::desktop::DesktopSettings;

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

std::size_t filesIn(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(DesktopSettingsTest, WrittenOnlyWhenSomethingChanged) {
    TempDir dir;
    const auto file = dir / "tankgame/settings.json";
    DesktopSettings s = DesktopSettings::load(file);
    EXPECT_FALSE(s.saveIfChanged(file)) << "the defaults are not written out";
    EXPECT_FALSE(std::filesystem::exists(file));

    s.fullscreen = true;
    EXPECT_TRUE(s.saveIfChanged(file));
    EXPECT_EQ(filesIn(file.parent_path()), 1u) << "no temporary file left behind";

    // With the file gone, a save that looked at the disk would write it again; the false result
    // shows that the comparison is with the remembered state.
    std::filesystem::remove(file);
    EXPECT_FALSE(s.saveIfChanged(file)) << "saved already: nothing to do";
    EXPECT_FALSE(std::filesystem::exists(file));

    // A file laid out differently but saying the same is left alone.
    write(file, R"({"window": {"fullscreen": true}})");
    DesktopSettings again = DesktopSettings::load(file);
    EXPECT_TRUE(again.fullscreen);
    EXPECT_FALSE(again.saveIfChanged(file));
    // The hand-written text is 32 bytes long; a rewrite in another layout would change the size.
    EXPECT_EQ(std::filesystem::file_size(file),
              std::string(R"({"window": {"fullscreen": true}})").size());
}

TEST(DesktopSettingsTest, RoundTripsEveryField) {
    TempDir dir;
    const auto file = dir / "settings.json";
    DesktopSettings s;
    s.windowWidth = 900;
    s.windowHeight = 600;
    s.mute = true;
    s.vsync = false;
    s.maxFps = 30;
    s.keys.up = {"I"};
    s.keys.fullscreen = {"F10"};
    ASSERT_TRUE(s.saveIfChanged(file));
    const DesktopSettings back = DesktopSettings::load(file);
    EXPECT_EQ(back.toJson(), s.toJson());
    EXPECT_EQ(back.joystickKeys().up, std::vector<SDL_Scancode>{SDL_SCANCODE_I});
}

struct BadCase {
    const char* name;
    const char* json;
    const char* logged; // part of the error line
};

class DesktopSettingsBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(DesktopSettingsBadTest, BadFieldsAreLoggedAndKeepTheirDefaults) {
    TempDir dir;
    const auto file = dir / "settings.json";
    write(file, GetParam().json);
    // Empties the log so that the lines found below come from this load and not from an earlier
    // case.
    platform::Log::drain();
    const DesktopSettings s = DesktopSettings::load(file);
    const DesktopSettings defaults;
    EXPECT_EQ(s.toJson(), defaults.toJson());
    EXPECT_TRUE(platform::Log::contains(GetParam().logged))
        << "expected a line with " << GetParam().logged;
    EXPECT_TRUE(platform::Log::contains(file.string()));
}

// HugeNumber is 2^32 + 1080, so cutting it to 32 bits would give a believable width of 1080; the
// case makes sure it is rejected instead.
INSTANTIATE_TEST_SUITE_P(
    Fields, DesktopSettingsBadTest,
    ::testing::Values(BadCase{"NotJson", "{ window: ", "not a JSON object"},
                      BadCase{"WrongType", R"({"window": {"width": "wide"}})", "window.width"},
                      BadCase{"HugeNumber", R"({"window": {"width": 4294968376}})",
                              "'window.width' is out of range"},
                      BadCase{"UnknownKey", R"({"keys": {"up": ["NoSuchKey"]}})", "NoSuchKey"},
                      BadCase{"KeysNotNames", R"({"keys": {"mute": [7]}})", "keys.mute"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopSettingsTest, AFileNestedTooDeepKeepsTheDefaults) {
    TempDir dir;
    const auto file = dir / "settings.json";
    // The brackets balance, so depth is what gets the text refused: the object plus 200 arrays
    // makes 201 levels against a limit of 128.
    write(file, "{\"keys\": " + std::string(200, '[') + std::string(200, ']') + "}");
    platform::Log::drain();
    EXPECT_EQ(DesktopSettings::load(file).toJson(), DesktopSettings().toJson());
    EXPECT_TRUE(platform::Log::contains("nested deeper than 128 levels"));
}

} // namespace
