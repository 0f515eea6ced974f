/*
 * Checks what AudioClip makes of WAV and Ogg Vorbis bytes: the reported properties, the decoded
 * samples and what survives of damaged input. WAV data is built in memory, so one field can be
 * broken at a time, while Ogg data comes from a fixture file. Most tests drain the log before
 * loading, so the messages they look at belong to that load. Unusable input must still give a clip
 * object, only an empty one, together with a logged message.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include "platform/audio/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>

using namespace platform;
using namespace audiotest;

namespace {

TEST(AudioClipTest, ReadsPcmWav) {
    struct Case {
        WavShape shape;
        float length;
    };
    // Length is frames over rate, whatever the channel count: 22050 stereo frames at 44100 Hz last
    // 0.5 s. The last case is a single frame, the shortest clip that is not empty.
    const Case cases[] = {
        {{8, 1, 8000, 4000}, 0.5f},
        {{16, 2, 44100, 22050}, 0.5f},
        {{16, 1, 22050, 33075}, 1.5f},
        {{8, 2, 11025, 1}, 1.0f / 11025},
    };
    for (const Case& c : cases) {
        Log::drain();
        const auto clip = AudioClip::fromWav("Sounds/x", wav(c.shape), "x.wav");
        ASSERT_FALSE(clip->isEmpty()) << c.shape.bits << "-bit";
        EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
        EXPECT_NEAR(clip->length(), c.length, 1e-6f);
        EXPECT_EQ(clip->frequency(), c.shape.rate);
        EXPECT_EQ(clip->channels(), c.shape.channels);
        EXPECT_EQ(clip->frames(), std::uint64_t(c.shape.frames));
        EXPECT_TRUE(Log::peek().empty());

        const auto pcm = clip->decodePcm16();
        // Decoding yields one value per channel per frame, so 22050 stereo frames become 44100
        // values.
        ASSERT_EQ(pcm.size(), std::size_t(c.shape.frames * c.shape.channels));
        if (c.shape.bits == 8) {
            EXPECT_EQ(pcm[0], -32768) << "8-bit samples are unsigned around 128";
            // The one-frame stereo case decodes to just two values, so the later sample is checked
            // only where it exists. Byte 200 widens to 72 * 256 = 18432.
            if (pcm.size() > 200) {
                EXPECT_EQ(pcm[200], (200 - 128) * 256);
            }
        } else {
            EXPECT_EQ(pcm[0], -1000);
            // The builder's ramp gives sample 500 the value 500 * 3 - 1000 = 500; both 16-bit
            // cases are long enough to hold it.
            EXPECT_EQ(pcm[500], 500);
        }
    }
}

TEST(AudioClipTest, SkipsOtherChunksAndReadsExtensibleFormat) {
    // Only dataChunk uses this shape. The format chunk is written by hand below and has to agree
    // with it: 800 frames at 8000 Hz make the expected 0.1 s.
    WavShape s{16, 1, 8000, 800};
    std::vector<std::uint8_t> list;
    putTag(list, "LIST");
    // The stored size leaves out the padding byte, so a reader that moves on by 3 instead of 4
    // would miss the start of the format chunk.
    put32(list, 3); // odd: padded to 4
    list.insert(list.end(), {'a', 'b', 'c', 0});
    std::vector<std::uint8_t> ext;
    putTag(ext, "fmt ");
    // The 40 bytes are the 16 of a plain format chunk, 2 for the extension size and 22 for valid
    // bits, channel mask and the 16-byte GUID.
    put32(ext, 40);
    // This tag marks the extensible layout, where the sub-format further down says how the samples
    // are coded.
    put16(ext, 0xFFFE);
    put16(ext, 1);
    put32(ext, 8000);
    put32(ext, 16000);
    put16(ext, 2);
    put16(ext, 16);
    put16(ext, 22); // extension size
    put16(ext, 16); // valid bits
    put32(ext, 0);  // channel mask
    put16(ext, 1);  // sub-format: PCM, then the rest of the GUID
    ext.insert(ext.end(), 14, 0);
    const auto clip = AudioClip::fromWav("s", riff({list, ext, dataChunk(s)}), "s.wav");
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
}

TEST(AudioClipTest, MalformedWavIsAnEmptyClipWithAnError) {
    using Bytes = std::vector<std::uint8_t>;
    const WavShape good{};
    struct Case {
        const char* what;
        std::function<Bytes()> make;
    };
    // The cases that start from the good shape break one thing each, so a failure points at a
    // single check. The lambdas capture that shape by reference, which works because it outlives
    // the loop.
    const Case cases[] = {
        {"empty file", [] { return Bytes{}; }},
        {"not RIFF",
         [&] {
             Bytes b = wav(good);
             b[0] = 'X';
             return b;
         }},
        {"header cut short",
         [&] {
             Bytes b = wav(good);
             // Twenty bytes hold the 12-byte RIFF header and the format chunk's tag and size, but
             // nothing of its body.
             b.resize(20);
             return b;
         }},
        {"no format chunk", [&] { return riff({dataChunk(good)}); }},
        {"no data chunk", [&] { return riff({fmtChunk(good)}); }},
        {"float samples",
         [] {
             return wav({32, 1, 8000, 10, 3});
         }},
        {"24-bit samples",
         [] {
             return wav({24, 1, 8000, 10});
         }},
        {"no channels",
         [] {
             return wav({16, 0, 8000, 10});
         }},
        {"zero rate",
         [] {
             return wav({16, 1, 0, 10});
         }},
        {"block alignment",
         [&] {
             Bytes f = fmtChunk(good);
             // Byte 20 is the low byte of the block alignment: 8 bytes of chunk header, then tag,
             // channels, rate and byte rate take 12 more. 16-bit mono needs 2 here, so 7
             // contradicts the other fields.
             f[20] = 7;
             return riff({f, dataChunk(good)});
         }},
        {"chunk size past the end",
         [&] {
             Bytes f = fmtChunk(good);
             // Bytes 4 to 7 are the little-endian chunk size, which becomes 0x7FFFFFFF, far beyond
             // the bytes that follow.
             f[4] = 0xFF, f[5] = 0xFF, f[6] = 0xFF, f[7] = 0x7F;
             return riff({f, dataChunk(good)});
         }},
    };
    for (const Case& c : cases) {
        Log::drain();
        const auto clip = AudioClip::fromWav("Sounds/bad", c.make(), "bad.wav");
        ASSERT_TRUE(clip) << c.what;
        EXPECT_TRUE(clip->isEmpty()) << c.what;
        EXPECT_EQ(clip->length(), 0.0f) << c.what;
        EXPECT_TRUE(clip->decodePcm16().empty()) << c.what;
        EXPECT_TRUE(Log::contains("audio clip 'bad.wav'")) << c.what;
    }
}

TEST(AudioClipTest, DataCutShortKeepsTheWholeFrames) {
    Log::drain();
    std::vector<std::uint8_t> b = wav({16, 2, 1000, 100});
    b.resize(b.size() - 103); // 297 of 400 data bytes: 74 whole frames of 4 bytes
    const auto clip = AudioClip::fromWav("s", b, "short.wav");
    // The odd 297th byte belongs to an incomplete frame and is dropped. Length follows the frames
    // that are kept, not the size in the header: 74 / 1000 = 0.074 s.
    EXPECT_EQ(clip->frames(), 74u);
    EXPECT_NEAR(clip->length(), 0.074f, 1e-6f);
    EXPECT_TRUE(Log::contains("cut short"));
}

TEST(AudioClipTest, ReadsOggVorbisThroughTheCache) {
    World world;
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/audio");
    AudioSystem& audio = world.service<AudioSystem>();
    Log::drain();
    const auto tone = audio.loadClip("Sounds/Tone");
    ASSERT_FALSE(tone->isEmpty());
    EXPECT_EQ(tone->format(), AudioClip::Format::Ogg);
    EXPECT_NEAR(tone->length(), 0.75f, 0.01f);
    EXPECT_EQ(tone->frequency(), 22050);
    EXPECT_EQ(tone->channels(), 1);
    EXPECT_NEAR(double(tone->decodePcm16().size()), double(tone->frames()), 1.0);
    // This compares the pointers, so a second decode with equal content would still fail.
    EXPECT_EQ(audio.loadClip("Sounds/Tone"), tone) << "clips are loaded once per path";
    EXPECT_TRUE(Log::peek().empty());
}

TEST(AudioClipTest, DamagedOggKeepsOnlyItsIntactPages) {
    std::ifstream in(std::string(TANK_TEST_FIXTURES) + "/audio/Sounds/Tone.ogg", std::ios::binary);
    const std::vector<std::uint8_t> ogg((std::istreambuf_iterator<char>(in)), {});
    // Stops here if the fixture is missing or tiny, since the cases below subtract 30 from its
    // size and damage byte 40.
    ASSERT_GT(ogg.size(), 1000u);
    const float full = AudioClip::fromOgg("t", ogg, "tone.ogg")->length();

    struct Case {
        const char* what;
        std::size_t flip; // byte to damage, or none past the end
        std::size_t keep; // bytes kept
        bool plays;
    };
    const Case cases[] = {
        {"first page damaged", 40, ogg.size(), false},
        {"last pages damaged", ogg.size() - 30, ogg.size(), true},
        {"cut inside the last page", SIZE_MAX, ogg.size() - 30, true},
        {"cut inside the headers", SIZE_MAX, 60, false},
        {"not Ogg at all", 0, ogg.size(), false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(ogg.begin(), ogg.begin() + std::ptrdiff_t(c.keep));
        // Each Ogg page carries a checksum, so one changed byte spoils its page, and XOR with a
        // non-zero value always changes the byte. SIZE_MAX is never below the size, so those cases
        // are only cut.
        if (c.flip < bytes.size()) bytes[c.flip] ^= 0x5A;
        Log::drain();
        const auto clip = AudioClip::fromOgg("t", bytes, "tone.ogg");
        EXPECT_EQ(!clip->isEmpty(), c.plays) << c.what;
        EXPECT_FALSE(Log::peek().empty()) << c.what << ": damage is reported";
        if (c.plays) {
            EXPECT_LT(clip->length(), full) << c.what;
            EXPECT_GT(clip->length(), 0.0f) << c.what;
            EXPECT_FALSE(clip->decodePcm16().empty()) << c.what;
        }
    }
}

} // namespace
