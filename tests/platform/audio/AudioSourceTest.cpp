/*
 * Checks AudioSource playback against a backend whose voices can be inspected, with no need to
 * listen to anything. The fixture writes two short WAV files, points the world's resources at them
 * and adds a source to an entity. Tests then start sounds and move time on with world steps. They
 * compare what the source reports with the voices in the backend, because a sound that has ended
 * must be gone from both.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include "platform/audio/WavBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform;
using namespace audiotest;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name make the directory unique, so tests running side by side do
        // not remove each other's files.
        root = std::filesystem::temp_directory_path() /
               ("tank_audio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Half a second, and a second and a half.
        writeFile(root / "Sounds/Beep.wav", wav({16, 1, 8000, 4000}));
        // The lengths come from frames over rate: 4000 / 8000 = 0.5 s and 12000 / 8000 = 1.5 s.
        // The step counts in the tests rely on them.
        writeFile(root / "Sounds/Long.wav", wav({8, 1, 8000, 12000}));
        world.resources().setRoot(root);
        Log::drain();
        source = &world.createEntity("Speaker").addComponent<AudioSource>();
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    NullAudioBackend& backend() {
        // Casting to a reference throws if the world uses another kind of backend, so a test fails
        // at once instead of reading the wrong object.
        return dynamic_cast<NullAudioBackend&>(world.service<AudioSystem>().backend());
    }
    void steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }

    std::filesystem::path root;
    World world;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipThatDoesNotLoopStopsPlayingAtItsEnd) {
    source->setClip("Sounds/Beep");
    ASSERT_NEAR(source->clip()->length(), 0.5f, 1e-6f);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // Sound runs on the real clock, so a paused game does not hold it.
    world.time().timeScale = 0.0f;
    steps(4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    // The fifth step brings the clip to 0.5 s, its full length: the time returns to 0 and the
    // voice is removed.
    steps(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioSourceTest, LoopingClipWraps) {
    source->setClip("Sounds/Beep");
    source->setLoop(true);
    source->play();
    steps(7);
    EXPECT_TRUE(source->isPlaying());
    // 0.7 s into a 0.5 s loop is 0.2 s into the second round. The three steps after looping is
    // turned off cover the remaining 0.3 s.
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->setLoop(false);
    steps(3);
    EXPECT_FALSE(source->isPlaying()) << "turning looping off lets the clip end";
}

TEST_F(AudioSourceTest, PauseRewindAndStop) {
    source->setClip("Sounds/Long");
    source->play();
    steps(5);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Half a second passes while paused and must not count, so two steps after unpausing the time
    // is 0.7 and not 1.2.
    steps(5);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f) << "a paused source keeps its place";
    source->unpause();
    steps(2);
    EXPECT_NEAR(source->time(), 0.7f, 1e-4f);

    source->pause();
    // The source is paused at 0.7 s, so a time of 0 after play shows that the rewind took effect
    // and the old place was not resumed.
    source->rewind();
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    steps(3);
    source->play();
    EXPECT_EQ(source->time(), 0.0f) << "play while playing starts again";

    source->stop();
    EXPECT_FALSE(source->isPlaying());
    // A position set while stopped is kept for the next play. Three steps from 1.25 s would reach
    // 1.55 s, past the end of the clip.
    source->setTime(1.25f);
    EXPECT_EQ(source->time(), 1.25f);
    source->play();
    steps(3);
    EXPECT_FALSE(source->isPlaying()) << "started 1.25 s into a 1.5 s clip";
}

TEST_F(AudioSourceTest, MissingClipPlaysNothingAndRaisesNoError) {
    source->setClip("Sounds/Missing");
    // A missing clip is still an object, empty and of zero length, so it can be passed to play and
    // playOneShot like any other.
    ASSERT_TRUE(source->clip());
    EXPECT_TRUE(source->clip()->isEmpty());
    EXPECT_EQ(source->clip()->length(), 0.0f);
    source->play();
    source->playOneShot(source->clip());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    steps(2);
    source->pause();
    source->unpause();
    source->stop();
    EXPECT_TRUE(backend().voices().empty());
    const auto lines = Log::drain();
    ASSERT_LE(lines.size(), 1u) << "at most a debug line";
    if (!lines.empty()) {
        EXPECT_NE(lines[0].find("Sounds/Missing"), std::string::npos);
    }
    EXPECT_TRUE(world.service<AudioSystem>().loadClip("")->isEmpty());
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterReachTheBackend) {
    source->setClip("Sounds/Long");
    source->setVolume(0.5f);
    source->play();
    // The id is taken once, so the later readings show that changes reach the voice already
    // playing.
    const VoiceId voice = backend().voices().at(0).id;
    EXPECT_FLOAT_EQ(backend().audibleVolume(voice), 0.5f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(backend().audibleVolume(voice), 0.0f);
    source->setMute(false);
    world.service<AudioSystem>().setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(backend().audibleVolume(voice), 0.25f);
    // Volume is capped at 1, so with the master at 0.5 the voice is heard at 0.5 rather than 1.0.
    source->setVolume(2.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(backend().audibleVolume(voice), 0.5f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndWithTheirClip) {
    AudioSystem& audio = world.service<AudioSystem>();
    source->setVolume(0.8f);
    source->playOneShot(audio.loadClip("Sounds/Beep"), 0.5f);
    source->playOneShot(audio.loadClip("Sounds/Long"));
    ASSERT_EQ(backend().voices().size(), 2u);
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(backend().voices()[0].volume, 0.4f);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";
    // 0.6 s outlasts the 0.5 s clip but not the 1.5 s one, so one voice remains. Stopping the
    // source then ends that one-shot too, although isPlaying was false for it.
    steps(6);
    EXPECT_EQ(backend().voices().size(), 1u);
    source->stop();
    EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioSourceTest, TemplateSourcePlaysOnAwakeAndStopsWithItsEntity) {
    const nlohmann::json speaker = {
        {"name", "Music"},
        {"components",
         {{{"type", "AudioSource"}, {"clip", "Sounds/Long"}, {"loop", true}, {"volume", 0.3}}}}};
    Entity* proto = world.templates().build(speaker, "inline");
    ASSERT_NE(proto, nullptr);
    // The entity built from JSON serves as the prototype; the checks below are made on the
    // instance created from it.
    Entity& music = world.instantiate(*proto);
    auto* s = music.getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake is on unless configured off";
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_EQ(s->clip(), world.service<AudioSystem>().loadClip("Sounds/Long"));

    music.setActive(false);
    EXPECT_FALSE(s->isPlaying());
    music.setActive(true);
    EXPECT_TRUE(s->isPlaying());
    world.destroy(music);
    // The voice is looked for one step after destroy, so the test does not demand that it vanish
    // within the call itself.
    steps(1);
    EXPECT_TRUE(backend().voices().empty()) << "a destroyed source leaves no voice behind";
}

} // namespace
