#include "platform/audio/SoftLimiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {
namespace {

float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }

// Below this the followed level is dropped to zero rather than decaying into denormals,
// which are slow on the audio thread.
constexpr float kLevelFloor = 1e-6f;
// A peak this close under the level keeps it held: the next crests of a sustained note are
// never quite as high as the first one, and the level must not sag between them.
constexpr float kHoldRatio = 0.9f;

} // namespace

SoftLimiter::SoftLimiter(const Settings& settings, int sampleRate, int channels) {
    assert(settings.kneeDb < settings.ceilingDb && "the knee must lie under the ceiling");
    assert(sampleRate > 0 && channels > 0);
    const float rate = float(std::max(sampleRate, 1));
    channels_ = std::max(channels, 1);
    ceiling_ = std::min(fromDb(settings.ceilingDb), 1.0f);
    knee_ = std::min(fromDb(settings.kneeDb), ceiling_ * 0.99f);
    holdFrames_ = int(std::lround(std::max(settings.holdSeconds, 0.0f) * rate));
    release_ = std::exp(-1.0f / (std::max(settings.releaseSeconds, 1e-4f) * rate));
}

void SoftLimiter::reset() {
    level_ = 0.0f;
    hold_ = 0;
    gain_ = 1.0f;
}

float SoftLimiter::curve(float level) const {
    const float width = ceiling_ - knee_;
    const float over = (level - knee_) / width;
    return knee_ + width * (over / (1.0f + over));
}

void SoftLimiter::process(std::span<float> samples) {
    const std::size_t n = std::size_t(channels_);
    const std::size_t frames = samples.size() / n;
    float* frame = samples.data();
    for (std::size_t f = 0; f < frames; ++f, frame += n) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < n; ++c) peak = std::max(peak, std::fabs(frame[c]));
        if (peak >= level_) {
            level_ = peak;
            hold_ = holdFrames_;
        } else if (peak >= level_ * kHoldRatio) {
            hold_ = holdFrames_;
        } else if (hold_ > 0) {
            --hold_;
        } else {
            level_ = std::max(peak, level_ * release_);
            if (level_ < kLevelFloor) level_ = 0.0f;
        }
        if (level_ <= knee_) {
            gain_ = 1.0f;
            continue;
        }
        // Every sample of the frame is at most level_, and curve(level_) < ceiling_.
        gain_ = curve(level_) / level_;
        for (std::size_t c = 0; c < n; ++c) frame[c] *= gain_;
    }
}

} // namespace platform
