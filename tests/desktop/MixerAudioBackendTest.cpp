#include "platform/desktop/MixerAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "TempDir.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using platform::VoiceState;
using platform::desktop::MixerAudioBackend;

// A mono 16-bit PCM WAV file: a 441 Hz tone of the given peak, silence by default.
std::shared_ptr<const platform::AudioClip> clip(float seconds, float amplitude = 0.0f) {
    constexpr std::uint32_t rate = 22050;
    const std::uint32_t data = std::uint32_t(seconds * float(rate)) * 2;
    std::vector<std::uint8_t> b(44 + data, 0);
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    std::memcpy(b.data(), "RIFF", 4);
    put(4, 36 + data, 4);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2); // PCM
    put(22, 1, 2); // mono
    put(24, rate, 4);
    put(28, rate * 2, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(b.data() + 36, "data", 4);
    put(40, data, 4);
    for (std::uint32_t i = 0; i < data / 2; ++i) {
        const double phase = 2.0 * 3.14159265358979 * 441.0 * double(i) / rate;
        const auto v = std::int16_t(std::lround(amplitude * 32767.0 * std::sin(phase)));
        put(44 + 2 * i, std::uint16_t(v), 2);
    }
    return platform::AudioClip::fromWav("Sounds/Test", std::move(b), "test");
}

// Every test opens the device as the game does, with an audio driver that cannot exist,
// so the fallback runs whether or not this machine has a sound card.
class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "no_such_sound_card", 1);
        backend = MixerAudioBackend::open();
        ASSERT_NE(backend, nullptr) << "even the dummy driver failed to open";
    }
    void TearDown() override {
        backend.reset();
        unsetenv("SDL_AUDIODRIVER");
        SDL_ClearHints();
    }
    std::unique_ptr<MixerAudioBackend> backend;
};

TEST_F(MixerAudioBackendTest, OpensOnTheDummyDriverWhenNoDeviceOpens) {
    EXPECT_TRUE(backend->onDummyDriver()) << "driver: " << backend->driver();
    EXPECT_TRUE(platform::Log::contains("dummy driver"));
    const auto voice = backend->play(clip(2.0f), 1.0f, false, 0.0f);
    EXPECT_NE(voice, 0u);
    EXPECT_EQ(backend->state(voice), VoiceState::Playing);
}

TEST_F(MixerAudioBackendTest, AnyNumberOfVoicesOverlap) {
    const auto c = clip(2.0f);
    std::vector<platform::VoiceId> voices;
    for (int i = 0; i < 70; ++i) voices.push_back(backend->play(c, 0.5f, i == 0, 0.0f));
    EXPECT_GE(backend->channelCount(), 70);
    for (auto v : voices) EXPECT_EQ(backend->state(v), VoiceState::Playing);
    backend->stop(voices[3]);
    EXPECT_EQ(backend->state(voices[3]), VoiceState::Stopped);
    EXPECT_EQ(backend->state(voices[4]), VoiceState::Playing);
}

TEST_F(MixerAudioBackendTest, VolumeMasterAndMuteSetTheChannelVolume) {
    const auto v = backend->play(clip(2.0f), 0.5f, true, 0.0f);
    EXPECT_EQ(backend->mixerVolume(v), 64);
    backend->setMasterVolume(0.5f);
    EXPECT_EQ(backend->mixerVolume(v), 32);
    backend->setVolume(v, 1.0f);
    EXPECT_EQ(backend->mixerVolume(v), 64);
    backend->setMuted(true);
    EXPECT_EQ(backend->mixerVolume(v), 0);
    backend->setMuted(false);
    EXPECT_EQ(backend->mixerVolume(v), 64);
}

TEST_F(MixerAudioBackendTest, PauseSeekAndPositionFollowTheVoice) {
    const auto v = backend->play(clip(3.0f), 1.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(backend->position(v), 1.0f);
    backend->update(0.25f);
    EXPECT_FLOAT_EQ(backend->position(v), 1.25f);
    backend->setPaused(v, true);
    backend->update(0.25f);
    EXPECT_EQ(backend->state(v), VoiceState::Paused);
    EXPECT_FLOAT_EQ(backend->position(v), 1.25f) << "a paused voice stands still";
    backend->seek(v, 2.0f);
    EXPECT_FLOAT_EQ(backend->position(v), 2.0f);
    EXPECT_EQ(backend->state(v), VoiceState::Paused);
}

TEST_F(MixerAudioBackendTest, EmptyAndGoneVoicesAreHarmless) {
    EXPECT_EQ(backend->play(platform::AudioClip::empty("Sounds/None"), 1.0f, false, 0.0f), 0u);
    EXPECT_EQ(backend->state(12345), VoiceState::Stopped);
    backend->stop(12345);
    backend->setVolume(12345, 1.0f);
    EXPECT_FLOAT_EQ(backend->position(12345), 0.0f);
}

// Updates a backend as frames would until no voice waits for its clip (a safety net, not a
// time limit); the real seconds passed.
float untilDecoded(MixerAudioBackend& backend) {
    float passed = 0.0f;
    for (int i = 0; i < 1000 && backend.waitingVoices() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend.update(0.01f);
        passed += 0.01f;
    }
    return passed;
}

// A long clip (music) decodes on a thread: its voice plays from the call on, as far as the
// game can tell, and is heard once the samples are there, at the position its clock reached.
TEST_F(MixerAudioBackendTest, ALongClipDecodesAsideWhileItsVoiceRuns) {
    const auto music = clip(MixerAudioBackend::kBackgroundSeconds + 3.0f);
    const auto playing = backend->play(music, 1.0f, false, 0.0f);
    const auto paused = backend->play(music, 0.5f, true, 1.0f);
    const auto stopped = backend->play(music, 1.0f, false, 0.0f);
    const auto sought = backend->play(music, 1.0f, false, 0.0f);
    for (auto v : {playing, paused, stopped, sought}) {
        ASSERT_NE(v, 0u);
        EXPECT_EQ(backend->state(v), VoiceState::Playing);
    }
    backend->setPaused(paused, true);
    backend->stop(stopped);
    backend->seek(sought, 2.0f);
    EXPECT_EQ(backend->mixerVolume(paused), 64) << "the volume holds before the samples do";

    const float passed = untilDecoded(*backend);
    ASSERT_EQ(backend->waitingVoices(), 0u) << "the decode never finished";
    EXPECT_EQ(backend->state(playing), VoiceState::Playing);
    EXPECT_NEAR(backend->position(playing), passed, 1e-3f);
    EXPECT_EQ(backend->state(paused), VoiceState::Paused);
    EXPECT_FLOAT_EQ(backend->position(paused), 1.0f) << "a paused voice stands still";
    EXPECT_EQ(backend->state(stopped), VoiceState::Stopped);
    EXPECT_NEAR(backend->position(sought), 2.0f + passed, 1e-3f);
    EXPECT_EQ(backend->voiceCount(), 3u);

    // Decoded once: another voice of the clip starts at once.
    const auto again = backend->play(music, 1.0f, false, 0.0f);
    EXPECT_EQ(backend->waitingVoices(), 0u);
    EXPECT_EQ(backend->state(again), VoiceState::Playing);
}

TEST_F(MixerAudioBackendTest, ClosingWhileAClipDecodesIsSafe) {
    EXPECT_NE(backend->play(clip(40.0f), 1.0f, true, 0.0f), 0u);
    backend.reset();
    backend = MixerAudioBackend::open(); // TearDown closes this one
}

// SDL's "disk" driver writes what the device would play to a file: the real output, after
// the mixer's post-mix hook.
class MixerAudioBackendOutputTest : public ::testing::Test {
protected:
    static constexpr std::uintmax_t kQuarterSecond = 44100 / 4 * 2 * sizeof(float);

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        backend = MixerAudioBackend::open();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        ASSERT_NE(backend, nullptr);
        if (backend->driver() != "disk") GTEST_SKIP() << "no disk driver in this SDL build";
    }
    void TearDown() override {
        backend.reset();
        SDL_ClearHints();
    }

    std::uintmax_t written() const {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        return ec ? 0 : size;
    }
    // Lets the device play until `bytes` are written, closes it and reads them back.
    std::vector<float> recordUntil(std::uintmax_t bytes) {
        for (int i = 0; i < 500 && written() < bytes; ++i) // a safety net, not a time limit
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        backend.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<float> out(bytes / sizeof(float));
        in.read(reinterpret_cast<char*>(out.data()), std::streamsize(bytes));
        if (std::uintmax_t(in.gcount()) != bytes) out.clear();
        return out;
    }

    desktoptest::TempDir dir;
    std::filesystem::path file = dir / "out.raw";
    std::unique_ptr<MixerAudioBackend> backend;
};

TEST_F(MixerAudioBackendOutputTest, ACrowdOfLoudVoicesComesOutUnderFullScale) {
    EXPECT_TRUE(backend->limited());

    // Eight copies of a tone at -1 dBFS, in phase: +17 dBFS summed.
    const auto c = clip(1.0f, 0.89f);
    for (int i = 0; i < 8; ++i) backend->play(c, 1.0f, false, 0.0f);
    const std::vector<float> out = recordUntil(kQuarterSecond);
    ASSERT_EQ(out.size() * sizeof(float), kQuarterSecond);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, platform::SoftLimiter().ceiling());
    EXPECT_GT(peak, 0.5f) << "the voices were heard";
}

TEST_F(MixerAudioBackendOutputTest, ALongClipDecodedAsideIsHeard) {
    backend->play(clip(MixerAudioBackend::kBackgroundSeconds + 2.0f, 0.5f), 1.0f, false, 0.0f);
    untilDecoded(*backend);
    ASSERT_EQ(backend->waitingVoices(), 0u);
    const std::uintmax_t decodedAt = written();
    const std::uintmax_t wanted = decodedAt + kQuarterSecond;
    const std::vector<float> out = recordUntil(wanted);
    ASSERT_EQ(out.size() * sizeof(float), wanted);
    float peak = 0.0f;
    for (std::size_t i = decodedAt / sizeof(float); i < out.size(); ++i)
        peak = std::max(peak, std::fabs(out[i]));
    EXPECT_NEAR(peak, 0.5f, 0.05f) << "the tone comes out at its own level";
}

} // namespace
