#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SoundAndLanguageRunTest, AHeadlessBattleListsTheClipsItPlayed) {
    const ProgramRun run = runGame("--level 1 --autoplay --seed 3 --max-seconds 30");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json summary = lastJson(run);
    ASSERT_TRUE(summary.is_object());
    ASSERT_TRUE(summary["sounds"].is_object()) << summary.dump();
    // A clip that was never played may have no entry, so value() falls back to 0 and the
    // comparison fails cleanly.
    EXPECT_GT(summary["sounds"].value("Sounds/Shoot", 0), 10) << "the tank fired all along";
    EXPECT_GT(summary["sounds"].value("Sounds/Hit", 0), 0);
    EXPECT_TRUE(summary["sounds_cut"].is_object());
}

TEST(SoundAndLanguageRunTest, SnapshotsListTheClipsSinceThePreviousOne) {
    const ProgramRun run =
        runGame("--level 1 --seed 3 --session " + std::string(TANK_TEST_FIXTURES) +
                "/sessions/battle_start.jsonl");
    ASSERT_EQ(run.status, 0);
    const auto snaps = snapshots(run);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_TRUE(snaps[0]["sounds"].is_object());
    EXPECT_GT(snaps[1]["sounds"].value("Sounds/Shoot", 0), 0) << snaps[1]["sounds"].dump();
    bool music = false;
    // The text is searched for inside the line, because a log entry may carry more around it.
    for (const auto& line : snaps[0]["log"])
        music |= line.get<std::string>().find("播放音乐Sounds/BGM") != std::string::npos;
    EXPECT_TRUE(music) << "a battle started directly plays the music";
}

TEST(SoundAndLanguageRunTest, RErasesTheSavedGameOnlyWithDeveloperKeys) {
    const std::string session = " --level 1 --seed 3 --session " + std::string(TANK_TEST_FIXTURES) +
                                "/sessions/reset_key.jsonl";
    // The two runs differ only in --dev-keys. The session string begins with a space so that it
    // can follow that flag directly.
    const auto kept = snapshots(runGame(session));
    const auto erased = snapshots(runGame("--dev-keys" + session));
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(erased.size(), 1u);
    // The fallback of -1 can't be mistaken for the expected volume of 1, so a lost setting fails
    // the check.
    EXPECT_EQ(kept[0]["prefs"].value("GameSoundValue", -1.0), 1.0) << kept[0]["prefs"].dump();
    EXPECT_FALSE(erased[0]["prefs"].contains("GameSoundValue")) << erased[0]["prefs"].dump();
}

} // namespace
