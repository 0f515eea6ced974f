#pragma once

#include <span>

namespace platform {

// A safety limiter for a mixer's summed output: float samples, interleaved frames, 1 = full
// scale. Below the knee it does nothing at all (the samples are not even multiplied), so a
// lone clip or the music sounds exactly as made; above it one gain, shared by all channels so
// the stereo image stays put, bends the level smoothly towards the ceiling and never reaches
// it.
//
// There is no look-ahead (the mixer hands over a buffer and wants it back), so the attack is
// instant: the level follows a frame's peak at once, which is what keeps every sample under
// the ceiling. It then holds for a while, longer than half a period of the lowest note, so
// the gain does not ripple along with the waveform, and releases slowly. No allocation, no
// locks, no transcendental per sample: it runs in the audio callback.
class SoftLimiter {
public:
    struct Settings {
        float kneeDb = -1.0f;         // the gain starts to fall only above this level
        float ceilingDb = -0.3f;      // no sample comes out at or above this level
        float holdSeconds = 0.02f;    // a peak's level is kept this long before release
        float releaseSeconds = 0.15f; // time constant of the gain's return towards 1
    };

    SoftLimiter() : SoftLimiter(Settings{}, 44100, 2) {}
    SoftLimiter(const Settings& settings, int sampleRate, int channels);

    // In place, on whole frames; a trailing partial frame is left as it is.
    void process(std::span<float> samples);
    // Back to rest, as before any sound.
    void reset();

    // The gain on the last frame processed: 1 when untouched.
    float gain() const { return gain_; }
    int channels() const { return channels_; }
    float knee() const { return knee_; }
    float ceiling() const { return ceiling_; }

private:
    // The output level for a level above the knee: slope 1 at the knee, the ceiling as its
    // limit.
    float curve(float level) const;

    int channels_ = 2;
    float knee_ = 1.0f;    // linear
    float ceiling_ = 1.0f; // linear
    int holdFrames_ = 0;
    float release_ = 0.0f; // per-frame factor of the level's decay

    float level_ = 0.0f; // the followed peak level
    int hold_ = 0;       // frames left before the level starts to fall
    float gain_ = 1.0f;
};

} // namespace platform
