#include "platform/desktop/DesktopLoop.h"

#include "platform/core/World.h"
#include "platform/input/SessionScript.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using platform::desktop::DesktopLoop;

SDL_Event keyEvent(Uint32 type, SDL_Scancode s) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = s;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Runs a few frames of the real loop off screen with the mute key pressed and released on
// the first, recording the input, and says what is wrong with the recording ("" when nothing).
std::string recordMuteKey(const std::filesystem::path& dir) {
    const std::string home = dir.string();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        setenv(name, home.c_str(), 1);
    DesktopLoop::Options o;
    o.record = (dir / "rec.jsonl").string();
    o.recordStart = {{"seed", 3}};
    o.size = "64x96";
    o.frames = 4;
    o.noVsync = true;
    o.maxFps = 0;
    std::ostringstream report;
    o.report = &report;
    DesktopLoop::Hooks hooks;
    hooks.start = [](platform::World&) {
        SDL_Event down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_M);
        SDL_Event up = keyEvent(SDL_KEYUP, SDL_SCANCODE_M);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
    };
    const auto code = DesktopLoop::run(o, hooks);
    if (!code) return "no window";
    if (*code != 0) return "exit code " + std::to_string(*code);
    if (report.str().find("\"mode\":\"window\"") == std::string::npos)
        return "no timing line: " + report.str();
    const auto script = platform::SessionScript::load(dir / "rec.jsonl");
    if (!script || script->lines().size() < 2) return "no recording";
    const auto& start = script->lines()[0];
    if (start.kind != platform::SessionKind::Start || start.width != 64 || start.height != 96 ||
        start.seed != std::optional<std::uint64_t>(3))
        return "the start line does not name the seed and the real size";
    int downs = 0, ups = 0;
    for (const auto& line : script->lines())
        if (line.kind == platform::SessionKind::Key && line.key == platform::Key::M)
            (line.down ? downs : ups) += 1;
    if (downs != 1 || ups != 1)
        return "key m: " + std::to_string(downs) + " downs, " + std::to_string(ups) + " ups";
    return "";
}

// The window's mute key acts in the loop and still reaches the recording, down and up. The
// loop owns SDL for its run, so it runs in a process of its own.
TEST(DesktopLoopTest, TheMuteKeyIsRecordedDownAndUpWithTheRealScreenSize) {
#if defined(__SANITIZE_ADDRESS__)
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (!asan || std::string_view(asan).find("detect_leaks=0") == std::string_view::npos)
        GTEST_SKIP() << "GL under LeakSanitizer: Mesa's llvmpipe leaks at exit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tank_desktop_loop_" + std::to_string(getpid()) + "_" + std::to_string(std::rand()));
    EXPECT_EXIT(
        {
            std::filesystem::create_directories(dir);
            const std::string wrong = recordMuteKey(dir);
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            if (!wrong.empty()) std::cerr << "wrong: " << wrong << std::endl;
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
