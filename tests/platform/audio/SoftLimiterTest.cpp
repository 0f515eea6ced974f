#include "platform/audio/SoftLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using platform::SoftLimiter;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024; // frames per callback, as the desktop mixer asks for

float dbfs(float db) { return std::pow(10.0f, db / 20.0f); }

// A stereo tone, the right channel a little quieter and out of phase so the channels differ.
std::function<float(int, int)> tone(float amplitude, float hz) {
    return [=](int frame, int channel) {
        const float phase = 2.0f * std::numbers::pi_v<float> * hz * float(frame) / kRate;
        return channel == 0 ? amplitude * std::sin(phase) : -0.8f * amplitude * std::sin(phase);
    };
}

std::vector<float> render(const std::function<float(int, int)>& signal, int frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < 2; ++c) out[std::size_t(f * 2 + c)] = signal(f, c);
    return out;
}

// Through the limiter in callback-sized blocks, so a block's edge is crossed as it is live.
std::vector<float> limit(SoftLimiter& limiter, std::vector<float> samples) {
    for (std::size_t at = 0; at < samples.size(); at += kBlock * 2) {
        const std::size_t n = std::min<std::size_t>(kBlock * 2, samples.size() - at);
        limiter.process(std::span(samples).subspan(at, n));
    }
    return samples;
}

float peak(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0.0f;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(SoftLimiterTest, PassesWhatIsUnderTheKneeAndHoldsTheRestUnderTheCeiling) {
    struct Case {
        const char* name;
        std::function<float(int, int)> signal;
        bool untouched; // bit-identical, else limited: under the ceiling yet still loud
    };
    const auto burst = [](int frame, int channel) {
        // Quiet, then a +6 dBFS burst from one sample to the next, then quiet again.
        const bool on = frame >= kRate / 10 && frame < kRate / 5;
        return tone(on ? 2.0f : dbfs(-20.0f), 220.0f)(frame, channel);
    };
    const Case cases[] = {
        {"silence", [](int, int) { return 0.0f; }, true},
        {"a quiet tone", tone(dbfs(-20.0f), 440.0f), true},
        {"a lone clip's peak level, just under the knee", tone(dbfs(-1.1f), 60.0f), true},
        {"a +6 dBFS burst", burst, false},
        {"a single spike far over full scale",
         [](int frame, int) { return frame == 5000 ? 8.0f : 0.0f; }, false},
        {"a sustained +6 dBFS bass note", tone(2.0f, 40.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftLimiter limiter;
        const std::vector<float> in = render(c.signal, kRate / 2);
        const std::vector<float> out = limit(limiter, in);
        if (c.untouched) {
            EXPECT_EQ(out, in);
            EXPECT_EQ(limiter.gain(), 1.0f);
            continue;
        }
        EXPECT_LE(peak(out), limiter.ceiling());
        EXPECT_GT(peak(out), limiter.knee()) << "limited, not squashed";
    }
}

TEST(SoftLimiterTest, HoldsASteadyGainOnALoudNoteAndRecoversAfterABurst) {
    SoftLimiter limiter;
    // A loud bass note: once it has settled, one gain for every sample (no ripple with the
    // waveform, which would distort it).
    const std::vector<float> in = render(tone(2.0f, 40.0f), kRate / 2);
    const std::vector<float> out = limit(limiter, in);
    float lo = 10.0f, hi = 0.0f;
    for (std::size_t i = in.size() / 2; i < in.size(); ++i) {
        if (std::fabs(in[i]) < 0.1f) continue;
        lo = std::min(lo, out[i] / in[i]);
        hi = std::max(hi, out[i] / in[i]);
    }
    EXPECT_NEAR(lo, hi, 1e-5f);
    EXPECT_LT(hi, 0.5f);

    // Then quiet: the gain comes back without pumping, and once back the signal is untouched.
    const auto quiet = tone(dbfs(-12.0f), 440.0f);
    std::vector<float> gains;
    for (int block = 0; block < kRate / kBlock; ++block) { // a second
        std::vector<float> b = render(quiet, kBlock);
        limiter.process(b);
        gains.push_back(limiter.gain());
    }
    EXPECT_LT(gains.front(), 0.6f) << "the level is held a moment after the note";
    EXPECT_TRUE(std::is_sorted(gains.begin(), gains.end()));
    EXPECT_EQ(gains.back(), 1.0f);
    const std::vector<float> after = render(quiet, kBlock);
    EXPECT_EQ(limit(limiter, after), after);

    std::vector<float> spike(2, 4.0f);
    limiter.process(spike);
    limiter.reset();
    EXPECT_EQ(limit(limiter, after), after) << "a reset limiter is at rest";
}

} // namespace
