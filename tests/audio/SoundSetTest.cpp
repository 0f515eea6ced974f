/*
 * Loads each clip of a table through a world's audio system, decodes it to 16-bit samples and
 * measures them. One pass over the interleaved samples finds the peak and the largest jump between
 * neighbouring samples of a channel. The two ends are then judged per channel: a one-off clip
 * against near silence, a loop against that largest jump.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using platform::AudioClip;
using platform::Log;

namespace {

// Every clip the game plays, as the shipped resources hold it. One-off effects are cut off
// 1 s after they start, so they must have ended by then; the result jingles get 10 s.
TEST(SoundSetTest, EveryClipLoadsAndEndsCleanly) {
    struct Case {
        const char* path;
        float minLength, maxLength;
        bool loops; // a loop is checked at its seam instead of for silence at both ends
    };
    const Case cases[] = {
        {"Sounds/BGM", 60.0f, 120.0f, true},  {"Sounds/Button", 0.02f, 1.0f, false},
        {"Sounds/Hit", 0.02f, 1.0f, false},   {"Sounds/enemyExplosion", 0.2f, 1.0f, false},
        {"Sounds/Shoot", 0.02f, 1.0f, false}, {"Sounds/GuideShoot", 0.02f, 1.0f, false},
        {"Sounds/FDBtn", 0.02f, 1.0f, false}, {"Sounds/Tap", 0.02f, 1.0f, false},
        {"Sounds/Win", 1.0f, 10.0f, false},   {"Sounds/Lost", 1.0f, 10.0f, false},
        {"Sounds/Fuse", 0.5f, 10.0f, true},   {"Sounds/Voice0", 0.3f, 5.0f, false},
        {"Sounds/Voice1", 0.3f, 5.0f, false}, {"Sounds/Voice2", 0.3f, 5.0f, false},
        {"Sounds/Voice3", 0.3f, 5.0f, false},
    };
    platform::World world;
    world.resources().setRoot(TANK_RESOURCE_DIR);
    auto& audio = world.service<platform::AudioSystem>();
    // 32767 * 10^(-0.05) is about 29203.6, cut to 29203.
    const int ceiling = int(32767.0 * std::pow(10.0, -1.0 / 20.0)); // -1 dBFS
    const int quiet = 328;                                          // 1 % of full scale
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Empties the log first, so that a warning left by the set-up or by the previous clip is
        // not counted against this one.
        Log::drain();
        const auto clip = audio.loadClip(c.path);
        ASSERT_FALSE(clip->isEmpty());
        for (const std::string& line : Log::drain(platform::LogLevel::Warn)) ADD_FAILURE() << line;
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);

        const std::vector<std::int16_t> pcm = clip->decodePcm16();
        const std::size_t ch = std::size_t(clip->channels());
        // Two whole frames at least, so that the first and the last frame differ and the index
        // pcm.size() - ch + k below cannot wrap around.
        ASSERT_GE(pcm.size(), 2 * ch);
        int peak = 0, step = 0;
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // Widened to int before abs, as the magnitude of -32768 does not fit into 16 bits.
            peak = std::max(peak, std::abs(int(pcm[i])));
            // The same channel's previous sample lies ch places back: in stereo, index 5 is
            // compared with index 3. The first frame has no predecessor and is skipped.
            if (i >= ch) step = std::max(step, std::abs(int(pcm[i]) - int(pcm[i - ch])));
        }
        EXPECT_LE(peak, ceiling) << "clips";
        for (std::size_t k = 0; k < ch; ++k) {
            const int first = pcm[k], last = pcm[pcm.size() - ch + k];
            if (c.loops) {
                // When the clip wraps, the last sample is followed by the first. That jump passes
                // if it is no larger than one already found inside the clip.
                EXPECT_LE(std::abs(first - last), step) << "the loop point clicks";
            } else {
                EXPECT_LE(std::abs(first), quiet) << "starts with a click";
                EXPECT_LE(std::abs(last), quiet) << "ends with a click";
            }
        }
    }
}

} // namespace
