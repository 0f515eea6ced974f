// The real program fed bad outside input: it must report and carry on, never crash.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The output stream is a temporary, so the file is flushed and closed at the end of that
// statement, before the game opens it. The directory lives until runGame has returned, which keeps
// the session file in place for the whole run.
ProgramRun runSessionText(const std::string& text, const std::string& args = "") {
    TempDir dir;
    const std::string file = dir.path + "/s.jsonl";
    std::ofstream(file) << text;
    return runGame("--session " + file + " " + args);
}

TEST(OutsideInputTest, ALongChineseHostTextIsLoggedWholeCharactersAndSnapshotted) {
    std::string text;
    // Each round adds two characters of three UTF-8 bytes, so the argument is 120 * 6 = 720 bytes,
    // well past the 400 allowed for a log line below.
    for (int i = 0; i < 120; ++i) text += "失败";
    // Invalid bytes of their own, straight from the host, must not break the snapshot either.
    const std::string session =
        "{\"t\": 0.1, \"do\": \"host\", \"method\": \"callFail\", \"arg\": \"" + text +
        "\"}\n"
        "{\"t\": 0.2, \"do\": \"host\", \"method\": \"callAcceptOperate\", \"arg\": \"" +
        std::string(5000, 'x') +
        "\"}\n"
        "{\"t\": 0.3, \"do\": \"snapshot\", \"label\": \"after\"}\n"
        "{\"t\": 0.4, \"do\": \"quit\"}\n";
    const ProgramRun run = runSessionText(session, "--level 1"); // a scene with the receiver
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 1u);
    bool failLogged = false;
    for (const auto& line : snaps[0]["log"]) {
        const std::string s = line.get<std::string>();
        // These three bytes are U+FFFD, the replacement character, which would stand where a
        // multi-byte character had been split by shortening.
        EXPECT_EQ(s.find("\xEF\xBF\xBD"), std::string::npos) << "a character was cut: " << s;
        EXPECT_LT(s.size(), 400u) << "an outside text was logged whole";
        if (s.find("err：失败") != std::string::npos) failLogged = true;
    }
    EXPECT_TRUE(failLogged);
}

TEST(OutsideInputTest, MaxSecondsCapsASessionWhoseLinesLieFarAhead) {
    // The quit line lies ten million seconds ahead, so the run can end in time only through the
    // two-second limit. The snapshot at 0.5 s falls inside it and must still be printed.
    const ProgramRun run =
        runSessionText("{\"t\": 0.5, \"do\": \"snapshot\", \"label\": \"early\"}\n"
                       "{\"t\": 10000000, \"do\": \"quit\"}\n",
                       "--max-seconds 2");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(snapshots(run).size(), 1u);
}

TEST(OutsideInputTest, ALevelWhoseConfigurationDidNotLoadIsNotPlayedNorCountedAsWon) {
    TempDir dir;
    const std::filesystem::path resources = std::filesystem::path(dir.path) / "resources";
    // The whole resource tree is copied so that one file can be spoiled without touching the
    // shipped set. runGame always passes the shipped directory, hence the direct runCommand below.
    std::filesystem::copy(TANK_RESOURCE_DIR, resources, std::filesystem::copy_options::recursive);
    // Opening the file for writing empties it first, so what remains is XML that breaks off inside
    // a tag.
    std::ofstream(resources / "Config" / "Levels.xml") << "<?xml version=\"1.0\"?>\n<Levels><L";
    const std::string data = dir.path + "/data";
    const ProgramRun run =
        runCommand(std::string(TANK_GAME_BINARY) + " --headless --resources " + resources.string() +
                   " --data-dir " + data + " --level 1 --autoplay --max-seconds 20");
    EXPECT_NE(run.status, 0);
    for (const std::string& line : run.lines)
        EXPECT_EQ(line.find("\"win\""), std::string::npos) << "a battle without waves was won";
}

} // namespace
