/*
 * Tests the BKMusic player against a real World with a null audio backend, so sounds can be
 * counted without a device. The fixture writes short WAV files, points the world's resources at
 * them and creates one player. Effects and voice lines appear as entities tagged "TempSounds",
 * which temps() lists, while playing() counts what the backend is really sounding; many tests
 * compare the two, since an entity can exist in silence. Time moves only when a test steps the
 * world, so lifetimes are checked to within one step.
 */
#include "audio/BKMusic.h"
#include "audio/SoundManager.h"
#include "battle/GameStaticsFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"

#include "platform/audio/WavBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

using platform::AudioSource;
using platform::Entity;
using platform::NullAudioBackend;
using platform::Ref;
using platform::World;

namespace {

// Samples per second of the written clips, so the 0.5 s "Hit" holds 4000 samples.
constexpr int kRate = 8000;
// One simulated frame; twenty of them make a second.
constexpr float kStep = 0.05f;

// Clips made for the test: "Hit" 0.5 s, "Long" 3 s, "Win" 12 s, "BGM" 2 s, four 0.5 s voice
// lines. "Nope" does not exist.
std::filesystem::path writeClips() {
    // The process id and test name keep tests that run in parallel from writing to or deleting
    // each other's clips. The name is available only while a test is running, so this must be
    // called from SetUp() or later.
    const auto root = std::filesystem::temp_directory_path() /
                      ("tank_bkmusic_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    auto clip = [&](const std::string& name, float seconds) {
        audiotest::writeFile(root / "Sounds" / (name + ".wav"),
                             audiotest::wav({8, 1, kRate, static_cast<int>(seconds * kRate)}));
    };
    clip("Hit", 0.5f);
    clip("Long", 3.0f);
    clip("Win", 12.0f);
    clip("BGM", 2.0f);
    for (int i = 0; i < 4; ++i) clip("Voice" + std::to_string(i), 0.5f);
    return root;
}

class BKMusicTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        root = writeClips();
        // The root is set before the player exists, so whatever it loads comes from the test's
        // clips.
        world.resources().setRoot(root);
        Entity& e = world.createEntity("BKMusic");
        music = &e.addComponent<BKMusic>();
        // These names carry no folder, unlike the paths given to PlaySound(); the loop plays them
        // from "Sounds/".
        music->talkVoiceRes = {"Voice0", "Voice1", "Voice2", "Voice3"};
        // Empties the log, so a later contains() cannot match a line written during setup.
        platform::Log::drain();
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        GameStaticsTest::TearDown();
    }

    NullAudioBackend& backend() {
        // The reference cast throws if the world runs on another backend, which fails the test at
        // once.
        return dynamic_cast<NullAudioBackend&>(world.service<platform::AudioSystem>().backend());
    }
    std::vector<Entity*> temps() const { return world.findAllWithTag("TempSounds"); }
    // Voices of that clip the backend is playing.
    int playing(std::string_view clip) {
        int n = 0;
        for (const auto& v : backend().voices())
            if (v.clip && v.clip->path() == clip && !v.paused) ++n;
        return n;
    }
    void run(float seconds) {
        // The small tolerance absorbs the rounding of repeated float additions. Without it,
        // run(0.5f) could take an eleventh step instead of ten and miss the exact frame a test
        // looks at.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) world.step(kStep);
    }

    std::filesystem::path root;
    World world;
    BKMusic* music = nullptr;
};

// Nothing is called on the player here, so these values come from its creation alone.
TEST_F(BKMusicTest, CreationTurnsSoundOnAndSurvivesSceneLoads) {
    EXPECT_EQ(BKMusic::Instance(), music);
    EXPECT_EQ(BrawnManager::Instance().SoundValue(), 1.0f);
    EXPECT_EQ(BrawnManager::Instance().MusicValue(), 1.0f);
    EXPECT_TRUE(music->entity().survivesSceneLoads());
    ASSERT_TRUE(music->bgmSource) << "a music source is made when none is configured";
    EXPECT_TRUE(music->bgmSource->loop());
}

TEST_F(BKMusicTest, TwoHitsInOneFrameMakeTwoEntitiesBothGoneASecondLater) {
    music->PlaySound("Sounds/Hit");
    music->PlaySound("Sounds/Hit");
    const auto made = temps();
    ASSERT_EQ(made.size(), 2u);
    for (const Entity* e : made) {
        EXPECT_EQ(e->name(), "SoundTempObj");
        EXPECT_EQ(e->getComponent<AudioSource>()->volume(), 1.0f);
    }
    // Refs turn false once their entities are destroyed, whereas the raw pointers in made would
    // dangle.
    const Ref<Entity> a(made[0]), b(made[1]);
    EXPECT_EQ(playing("Sounds/Hit"), 1) << "a double in one frame would only be louder";
    world.step(kStep);
    music->PlaySound("Sounds/Hit");
    EXPECT_EQ(playing("Sounds/Hit"), 2) << "a frame later they overlap";
    // One step plus these eighteen make 0.95 s, so the first two are still alive. The next step
    // reaches 1.0 s and removes them, while the third, made at 0.05 s, has one step left.
    run(0.9f);
    EXPECT_TRUE(a && b);
    run(0.05f);
    EXPECT_FALSE(a || b);
    EXPECT_EQ(temps().size(), 1u) << "the later one goes a frame later";
}

struct LifetimeCase {
    const char* name;
    const char* clip;
    float desTime; // < 0: PlaySound(res)
    float life;    // seconds the entity lives
    bool audible;  // the clip plays until then
};

class LifetimeTest : public BKMusicTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(LifetimeTest, AnEffectIsCutOffWhenItsEntityGoes) {
    const LifetimeCase& c = GetParam();
    if (c.desTime < 0.0f)
        music->PlaySound(c.clip);
    else
        music->PlaySound(c.clip, c.desTime);
    ASSERT_EQ(temps().size(), 1u);
    const Ref<Entity> temp(temps()[0]);
    // Stops one step short of the end: 0.95 s for the default life, 9.95 s for "Win". The entity
    // must still be there now and gone after the next step.
    run(c.life - kStep);
    EXPECT_TRUE(temp);
    EXPECT_EQ(playing(c.clip), c.audible ? 1 : 0);
    run(kStep);
    EXPECT_FALSE(temp);
    // A step of zero length lets the world update once more without moving time on, before the
    // backend's voices are counted.
    world.step(0.0f);
    EXPECT_EQ(playing(c.clip), 0) << "cut off with its entity";
}

// The clips are longer than their lifetimes, so silence at the end shows a cut and not a clip that
// ran out. The missing clip still gets an entity, which lives its second in silence. The names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, LifetimeTest,
    ::testing::Values(LifetimeCase{"threeSecondsCutAtOne", "Sounds/Long", -1.0f, 1.0f, true},
                      LifetimeCase{"winPlaysTenSeconds", "Sounds/Win", 10.0f, 10.0f, true},
                      LifetimeCase{"missingClipPlaysNothing", "Sounds/Nope", -1.0f, 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BKMusicTest, ALifetimeThatIsNoPositiveNumberIsLoggedAndTakesASecond) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, -3.0f,
                         std::numeric_limits<float>::infinity()};
    for (const float desTime : bad) {
        // Drained in each round, or the warning from the value before would satisfy the check
        // below.
        platform::Log::drain();
        music->PlaySound("Sounds/Long", desTime);
        ASSERT_EQ(temps().size(), 1u) << desTime;
        const Ref<Entity> temp(temps()[0]);
        EXPECT_TRUE(platform::Log::contains("lifetime")) << desTime;
        // The clip lasts 3 s, so an entity gone after exactly one second shows that the default
        // lifetime replaced the bad value.
        run(1.0f - kStep);
        EXPECT_TRUE(temp) << desTime;
        run(kStep);
        EXPECT_FALSE(temp) << desTime;
        run(kStep);
    }
}

TEST_F(BKMusicTest, AMissingClipIsLoggedOnceByName) {
    music->PlaySound("Sounds/Nope");
    music->PlaySound("Sounds/Nope");
    int lines = 0;
    // A line must hold both the player's name and the clip's path, so a message about the clip
    // that does not name BKMusic is not counted.
    for (const std::string& line : platform::Log::drain())
        if (line.find("BKMusic") != std::string::npos &&
            line.find("Sounds/Nope") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(BKMusicTest, MusicFollowsTheSoundSwitchAtItsNextStart) {
    // Two volumes are at work: the backend's master volume follows the switch at once, while the
    // music source takes the stored value when PlayMusic() starts it. That is why the music plays
    // at 0 here and stays at 0 after OpenSounds() until it is started again.
    music->StopSounds();
    EXPECT_EQ(BrawnManager::Instance().MusicValue(), 0.0f);
    EXPECT_EQ(BrawnManager::Instance().SoundValue(), 0.0f);
    EXPECT_EQ(backend().masterVolume(), 0.0f);
    music->PlayMusic("Sounds/BGM");
    EXPECT_TRUE(platform::Log::contains("播放音乐Sounds/BGM"));
    EXPECT_TRUE(music->bgmSource->isPlaying());
    EXPECT_EQ(music->bgmSource->volume(), 0.0f) << "started at the stored value 0";

    music->OpenSounds();
    EXPECT_EQ(backend().masterVolume(), 1.0f);
    EXPECT_EQ(music->bgmSource->volume(), 0.0f) << "OpenSounds does not restart the music";
    music->PlayMusic("Sounds/BGM");
    EXPECT_EQ(music->bgmSource->volume(), 1.0f);
    EXPECT_EQ(playing("Sounds/BGM"), 1) << "one music track, restarted";

    music->StopMusic();
    EXPECT_FALSE(music->bgmSource->isPlaying());
    EXPECT_TRUE(music->bgmSource->mute());
}

TEST_F(BKMusicTest, EffectsStartAtTheStoredSoundValueAfterStopSounds) {
    // The entity is still made when sound is off; it just starts at volume 0.
    music->StopSounds();
    music->PlaySound("Sounds/Hit");
    ASSERT_EQ(temps().size(), 1u);
    EXPECT_EQ(temps()[0]->getComponent<AudioSource>()->volume(), 0.0f);
}

TEST_F(BKMusicTest, ANewLaunchAfterStopSoundsHasSoundOn) {
    music->StopSounds();
    {
        // A second World in the same process plays the part of a new launch. The stored values are
        // 0 from StopSounds() at this point, so the 1.0 read below was set by creating the new
        // player. The block destroys this world before the fixture is torn down.
        World relaunch;
        Entity& e = relaunch.createEntity("BKMusic");
        BKMusic& again = e.addComponent<BKMusic>();
        EXPECT_EQ(BKMusic::Instance(), &again) << "the newest player takes over";
        EXPECT_EQ(BrawnManager::Instance().MusicValue(), 1.0f);
        EXPECT_EQ(BrawnManager::Instance().SoundValue(), 1.0f);
        EXPECT_EQ(relaunch.service<platform::AudioSystem>().masterVolume(), 1.0f);
    }
}

TEST_F(BKMusicTest, AfterStopAndOpenSoundsAVoiceLineGoesInTheSameFrame) {
    music->StopSounds();
    music->OpenSounds();
    music->PlayVoice();
    EXPECT_TRUE(temps().empty()) << "destroyed as it was made";
    world.step(kStep);
    EXPECT_TRUE(temps().empty());
    // A running loop would start another line after 0.5 s, so two seconds without an entity show
    // that it has ended.
    run(2.0f);
    EXPECT_TRUE(temps().empty()) << "no voice loop runs again";
}

TEST_F(BKMusicTest, ClaerVoiceCutsALongEffectAtOnce) {
    // At 0.5 s both the 3 s clip and the 10 s lifetime have time left, so ClaerVoice() alone can
    // end the sound. The entity disappears from the tag search at once; the backend's voice is
    // checked after the next step.
    music->PlaySound("Sounds/Long", 10.0f);
    run(0.5f);
    ASSERT_EQ(playing("Sounds/Long"), 1);
    music->ClaerVoice();
    EXPECT_TRUE(temps().empty());
    world.step(kStep);
    EXPECT_EQ(playing("Sounds/Long"), 0);
}

TEST_F(BKMusicTest, TheVoiceLoopOverlapsEachLineWithTheNextForASecond) {
    // All four voice clips last 0.5 s, so the timing holds whichever line is drawn, and the path
    // is checked by its prefix only. The first line's entity lives 0.5 + 1 = 1.5 s: it is still
    // there at 1.45 s and gone one step later.
    music->PlayVoice();
    ASSERT_EQ(temps().size(), 1u);
    const Ref<Entity> first(temps()[0]);
    const std::string clip = first->getComponent<AudioSource>()->clip()->path();
    EXPECT_TRUE(clip.starts_with("Sounds/Voice")) << clip;
    run(0.5f); // the line's length: the next one starts
    EXPECT_EQ(temps().size(), 2u);
    run(0.95f);
    EXPECT_TRUE(first);
    run(0.05f);
    EXPECT_FALSE(first) << "a line lives its length plus a second";
    music->ClaerVoice();
    EXPECT_TRUE(temps().empty());
    run(2.0f);
    EXPECT_TRUE(temps().empty()) << "the loop is over";
}

TEST_F(BKMusicTest, ALoopOverCallerClipsDrawsFromThem) {
    // With a single clip in the list the choice is certain, so the test can name the clip it
    // expects to hear.
    std::vector<BKMusic::ClipPtr> clips = {
        world.service<platform::AudioSystem>().loadClip("Sounds/Hit")};
    music->PlayVoice(clips);
    ASSERT_EQ(temps().size(), 1u);
    EXPECT_EQ(playing("Sounds/Hit"), 1);
    run(0.5f);
    EXPECT_EQ(temps().size(), 2u) << "carried on after the clip's length";
    music->PlayVoice(std::vector<BKMusic::ClipPtr>{});
    EXPECT_TRUE(platform::Log::contains("PlayVoice was given no clips"));
}

TEST_F(BKMusicTest, AVoiceLoopNeedsFourLines) {
    music->talkVoiceRes = {"Voice0"};
    music->PlayVoice();
    EXPECT_TRUE(temps().empty());
    EXPECT_TRUE(platform::Log::contains("talkVoiceRes holds 1"));
}

TEST_F(BKMusicTest, ManyCopiesOfOneClipKeepOnlyTheNewestVoices) {
    // The step between copies keeps them from being doubles of one frame. All six start within
    // 0.06 s, well inside the clip's 0.5 s, so a copy that is silent afterwards was stopped by the
    // limit and did not run out.
    for (int i = 0; i < 6; ++i) {
        music->PlaySound("Sounds/Hit");
        world.step(0.01f);
    }
    EXPECT_EQ(temps().size(), 6u) << "every copy has its entity";
    EXPECT_EQ(playing("Sounds/Hit"), music->voicesPerClip);
    const auto sources = temps();
    EXPECT_FALSE(sources[0]->getComponent<AudioSource>()->isPlaying()) << "the oldest dropped";
    EXPECT_FALSE(sources[1]->getComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(sources[5]->getComponent<AudioSource>()->isPlaying());
    music->PlaySound("Sounds/Long");
    EXPECT_EQ(playing("Sounds/Long"), 1) << "the limit is per clip";

    const auto& counts = music->PlayedCounts();
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].clip, "Sounds/Hit");
    // Copies that started and were later cut still count as played: six played, two of them cut.
    EXPECT_EQ(counts[0].played, 6);
    EXPECT_EQ(counts[0].cut, 2);
    const auto drained = music->DrainPlayed();
    ASSERT_EQ(drained.size(), 2u);
    EXPECT_EQ(drained[0], (std::pair<std::string, int>{"Sounds/Hit", 6}));
    EXPECT_TRUE(music->DrainPlayed().empty()) << "only what was played since";
}

TEST_F(BKMusicTest, OnlyCopiesThatStartAreCountedAsPlayed) {
    // Returns 0 both for a clip that has no entry and for one whose copies never started.
    auto played = [&](std::string_view clip) {
        for (const auto& c : music->PlayedCounts())
            if (c.clip == clip) return c.played;
        return 0;
    };
    music->PlaySound("Sounds/Nope");
    music->PlaySound("Sounds/Hit");
    music->PlaySound("Sounds/Hit"); // a double in the same frame stays silent
    EXPECT_EQ(played("Sounds/Nope"), 0) << "a missing clip is only a warning";
    EXPECT_EQ(played("Sounds/Hit"), 1);
    // The silent double is counted as cut, not as played.
    EXPECT_EQ(music->PlayedCounts()[1].cut, 1);
    // This drain also empties the list, so the check after the voice calls sees only what they
    // added.
    EXPECT_EQ(music->DrainPlayed(), (std::vector<std::pair<std::string, int>>{{"Sounds/Hit", 1}}));

    music->ClaerVoice();
    music->PlayVoice();
    // The loop over a caller's own clips is held back by ClaerVoice() just like the configured
    // one.
    music->PlayVoice({world.service<platform::AudioSystem>().loadClip("Sounds/Long")});
    EXPECT_TRUE(temps().empty());
    EXPECT_TRUE(music->DrainPlayed().empty()) << "voice lines after ClaerVoice never start";
    EXPECT_EQ(played("Sounds/Long"), 0);
}

TEST_F(BKMusicTest, NumberedSoundsPlayTheirConfiguredSource) {
    Entity& button = world.createEntity("Button");
    AudioSource& source = button.addComponent<AudioSource>();
    // With play on awake off, the source can be playing only because PlaySound(0) started it. Loop
    // and mute are switched on first to show that the call resets both.
    source.setPlayOnAwake(false);
    source.setClip("Sounds/Hit");
    source.setLoop(true);
    source.setMute(true);
    music->BtnSources = {Ref<AudioSource>(&source)};
    music->PlaySound(0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.loop());
    EXPECT_FALSE(source.mute());
    // The list holds one source, so index 3 is out of range and is reported in the log.
    music->PlaySound(3);
    EXPECT_TRUE(platform::Log::contains("BtnSources has no source 3"));
}

TEST_F(BKMusicTest, OwnedSourcesFollowTheSoundSwitch) {
    Entity& unit = world.createEntity("Tnt");
    AudioSource& fuse = unit.addComponent<AudioSource>();
    fuse.setPlayOnAwake(false);
    fuse.setClip("Sounds/Long");
    BKMusic::PlayOwned(fuse);
    EXPECT_TRUE(fuse.isPlaying());
    EXPECT_FALSE(fuse.mute());
    music->StopSounds();
    BKMusic::PlayOwned(fuse);
    EXPECT_TRUE(fuse.mute());
    // The second start was muted but still counts as played.
    EXPECT_EQ(music->PlayedCounts()[0].played, 2);
}

TEST_F(BKMusicTest, WithoutAPlayerTheShorthandsPlayNothing) {
    world.destroy(music->entity());
    // The zero step completes the destruction without moving time on. The assertion that follows
    // stops the test if a player is left, since the calls below would then prove nothing.
    world.step(0.0f);
    ASSERT_EQ(BKMusic::Instance(), nullptr);
    BKMusic::Play("Sounds/Hit");
    BKMusic::Play("Sounds/Win", 10.0f);
    EXPECT_TRUE(temps().empty());
}

TEST_F(BKMusicTest, SoundManagerTakesTheUsersSoundVolume) {
    UserData::Instance().setSoundVolume(0.3f);
    Entity& e = world.createEntity("SceneSound");
    // The entity is built inactive and switched on last, so both components are in place when it
    // becomes active. The source's own volume of 1.0 differs from the user's 0.3, so the final
    // value must come from SoundManager.
    e.setActive(false);
    e.addComponent<AudioSource>().setVolume(1.0f);
    e.addComponent<SoundManager>();
    e.setActive(true);
    EXPECT_FLOAT_EQ(e.getComponent<AudioSource>()->volume(), 0.3f);
}

} // namespace
