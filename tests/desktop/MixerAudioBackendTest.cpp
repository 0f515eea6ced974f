#include "platform/desktop/MixerAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using platform::VoiceState;
using platform::desktop::MixerAudioBackend;

// A mono 16-bit PCM WAV file of silence.
std::shared_ptr<const platform::AudioClip> clip(float seconds) {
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

} // namespace
