#include "ProgramRun.h"

#include "platform/host/ImageCodec.h"
#include "platform/input/SessionScript.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

#if TANK_HAS_DESKTOP

// The window drawn off screen (EGL, no display), with its settings, log and store in a
// directory of the test's own.
std::string windowCommand(const TempDir& home, const std::string& args) {
    std::string env = "XDG_CONFIG_HOME=" + home.path + " XDG_STATE_HOME=" + home.path +
                      " XDG_DATA_HOME=" + home.path +
                      " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    // llvmpipe leaks a few bytes at exit that LeakSanitizer would fail the program for.
    env += " ASAN_OPTIONS=detect_leaks=0";
    return env + " " + TANK_GAME_BINARY + " " + args;
}

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Three seconds of an autoplayed level 1 battle in a 270 x 480 window: a screenshot of the
// battle, the timing line of the measured frames, and a recording that begins with how it
// was started and the real screen size.
TEST(WindowRunTest, ABattleInTheWindowGivesAPictureATimingLineAndARecording) {
    TempDir home;
    ASSERT_FALSE(home.path.empty());
    const std::string shot = home.path + "/shot.png";
    const std::string record = home.path + "/rec.jsonl";
    const ProgramRun run = runCommand(
        windowCommand(home, "--level 1 --autoplay --seed 4 --size 270x480 --screenshot " + shot +
                                " --at 3 --frames 1000 --record " + record));
    ASSERT_EQ(run.status, 0);

    const std::string png = readFile(shot);
    const auto picture = platform::ImageCodec::decode(
        {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, "screenshot");
    ASSERT_TRUE(picture);
    const platform::Texture& texture = *picture->texture();
    EXPECT_EQ(texture.width(), 270);
    EXPECT_EQ(texture.height(), 480);
    std::set<std::uint32_t> colours;
    const auto& px = texture.pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 97)
        colours.insert(std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 3u) << "the ground, the tank, the joystick: not a blank picture";

    const nlohmann::json timing = lastJson(run);
    ASSERT_TRUE(timing.is_object());
    EXPECT_EQ(timing["mode"], "window");
    EXPECT_EQ(timing["scene"], "GameScene");
    EXPECT_EQ(timing["size"], nlohmann::json({270, 480}));
    // 3 s at 1/60 s, less the first frame, which loads the scene.
    EXPECT_EQ(timing["frames"], 179);
    EXPECT_GT(timing["mean_frame_ms"].get<double>(), 0.0);
    EXPECT_GE(timing["worst_frame_ms"].get<double>(), timing["mean_frame_ms"].get<double>());
    // The same past the first second, which holds the driver's first compiles.
    EXPECT_GT(timing["worst_frame_after_1s_ms"].get<double>(), 0.0);
    EXPECT_LE(timing["worst_frame_after_1s_ms"].get<double>(),
              timing["worst_frame_ms"].get<double>());
    EXPECT_GT(timing["cpu_ms_per_frame"].get<double>(), 0.0);

    const auto script = platform::SessionScript::load(record);
    ASSERT_TRUE(script);
    ASSERT_GE(script->lines().size(), 2u);
    const platform::SessionLine& start = script->lines()[0];
    EXPECT_EQ(start.kind, platform::SessionKind::Start);
    EXPECT_EQ(start.seed, std::optional<std::uint64_t>(4));
    EXPECT_EQ(start.level, std::optional<int>(1));
    EXPECT_TRUE(start.autoplay);
    EXPECT_EQ(start.width, 270);
    EXPECT_EQ(start.height, 480);
    EXPECT_EQ(script->lines()[1].kind, platform::SessionKind::Screen);
    EXPECT_EQ(script->lines()[1].width, 270);
}

// A session replayed in the window prints its snapshots on standard output, as headless does.
TEST(WindowRunTest, ASessionReplayedInTheWindowPrintsItsSnapshots) {
    TempDir home;
    ASSERT_FALSE(home.path.empty());
    const std::string session = home.path + "/s.jsonl";
    std::ofstream(session) << R"({"t": 0, "do": "start", "level": 2, "seed": 5, "w": 270, "h": 480}
{"t": 0, "do": "screen", "w": 270, "h": 480}
{"t": 0.3, "do": "snapshot", "label": "in the window"}
{"t": 0.4, "do": "quit"}
)";
    const ProgramRun run = runCommand(windowCommand(home, "--session " + session));
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    for (const nlohmann::json& j : snaps) {
        EXPECT_EQ(j["snapshot"], "in the window");
        EXPECT_EQ(j["scene"], "GameScene");
        // The start line chose the level.
        EXPECT_EQ(j["battle"]["current_sub_level_id"], 2);
    }
    EXPECT_EQ(snaps.size(), 1u);
}

// A recording and a log sent with a report both say which build made them: the version that
// --version prints, the log file in its first line.
TEST(WindowRunTest, TheRecordingAndTheLogNameTheProgramsVersion) {
    const ProgramRun versionRun = runCommand(std::string(TANK_GAME_BINARY) + " --version");
    ASSERT_EQ(versionRun.status, 0);
    ASSERT_FALSE(versionRun.lines.empty());
    const std::string version = versionRun.lines[0].substr(std::string("tankgame ").size());
    ASSERT_FALSE(version.empty());

    TempDir home;
    ASSERT_FALSE(home.path.empty());
    const std::string record = home.path + "/rec.jsonl";
    const ProgramRun run =
        runCommand(windowCommand(home, "--level 1 --size 90x160 --frames 5 --record " + record));
    ASSERT_EQ(run.status, 0);

    const auto script = platform::SessionScript::load(record);
    ASSERT_TRUE(script);
    ASSERT_FALSE(script->lines().empty());
    EXPECT_EQ(script->lines()[0].kind, platform::SessionKind::Start);
    EXPECT_EQ(script->lines()[0].version, version);

    std::istringstream log(readFile(home.path + "/tankgame/tankgame.log"));
    std::string first;
    ASSERT_TRUE(std::getline(log, first)) << "no log file";
    EXPECT_TRUE(first.ends_with("[info] tankgame " + version)) << first;
}

#endif

} // namespace
