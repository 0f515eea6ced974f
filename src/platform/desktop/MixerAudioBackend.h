#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoftLimiter.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace platform::desktop {

// Sound through SDL2_mixer: every voice (music or effect) is a chunk on a mixer channel of
// its own, and channels are added as more voices overlap, so any number can play at once.
// Clips are decoded (WAV or Ogg, from the clip's bytes) to the mixer's format (float) once; a
// long one (music) on a thread of its own, so that starting it does not hold up a frame: its
// voice counts as playing from the call on and is heard from where its clock has got to once
// the samples are there. The
// backend keeps each voice's position on its own clock (the real frame time it is given);
// the mixer says when a voice has run out. The channels sum in float and the sum goes
// through a SoftLimiter, so a crowded moment is turned down instead of clipping.
//
// When no device opens, the audio subsystem is restarted on SDL's "dummy" driver, which
// plays to nowhere at the real rate, so the game runs the same without a sound card. Only
// one backend can be open at a time (SDL_mixer is process-wide).
class MixerAudioBackend : public AudioBackend {
public:
    // Null, with a log line, when not even the dummy driver opens.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                 float start) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;
    void setLoop(VoiceId voice, bool loop) override;
    void seek(VoiceId voice, float seconds) override;
    VoiceState state(VoiceId voice) const override;
    float position(VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    void update(float realDelta) override;

    // Silences everything without touching volumes (the window lost focus, or the player
    // muted the program).
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }
    bool onDummyDriver() const { return driver_ == "dummy"; }
    int channelCount() const { return static_cast<int>(owners_.size()); }
    // The mixer volume (0..128) a voice's channel is set to; -1 for a voice that is gone.
    int mixerVolume(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }
    // Voices whose clip is still being decoded, not yet heard.
    std::size_t waitingVoices() const;
    // Clips at least this long decode in the background.
    static constexpr float kBackgroundSeconds = 3.0f;
    // The mixer's output goes through the limiter (false only if the mixer is not in float).
    bool limited() const { return limited_; }

private:
    struct Voice {
        VoiceId id = 0;
        int channel = -1;
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr; // the whole clip, owned by the cache; null while it decodes
        Mix_Chunk* tail = nullptr;  // the rest of the clip from a start point, owned here
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        bool mixerLoops = false; // the mixer repeats the chunk by itself
        float position = 0.0f;
    };
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        // The chunk's samples when decoded here (the mixer does not own them), and the decode
        // while it runs.
        std::vector<std::uint8_t> samples;
        std::future<std::vector<std::uint8_t>> decoding;
    };

    MixerAudioBackend() = default;
    Cached& cacheFor(const std::shared_ptr<const AudioClip>& clip);
    // Takes a finished background decode into the chunk; false while it still runs.
    bool settle(Cached& c, const std::string& path);
    void freeCached(Cached& c);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    int freeChannel();
    // Starts the voice's channel at its position.
    bool start(Voice& v);
    void release(Voice& v);
    void applyVolume(const Voice& v) const;

    std::string driver_;
    int frequency_ = 44100;
    int bytesPerFrame_ = 4;
    int channels_ = 2;
    std::uint16_t format_ = 0;
    float master_ = 1.0f;
    bool muted_ = false;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
    std::vector<VoiceId> owners_; // voice on each mixer channel, 0 when free
    std::unordered_map<const AudioClip*, Cached> chunks_;
    float sinceCollect_ = 0.0f;
    SoftLimiter limiter_; // the mixer's post-mix hook holds it: touched on the audio thread only
    bool limited_ = false;
};

} // namespace platform::desktop
