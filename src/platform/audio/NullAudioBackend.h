#pragma once

#include "platform/audio/AudioBackend.h"

#include <vector>

namespace platform {

// A backend without a device, for tests and headless runs: it keeps every voice's state and
// moves positions on by the real time it is given. A voice that does not loop ends at the
// clip's end; a looping one wraps.
class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        float position = 0.0f;
    };

    NullAudioBackend();

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                 float start) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;
    void setLoop(VoiceId voice, bool loop) override;
    void seek(VoiceId voice, float seconds) override;
    VoiceState state(VoiceId voice) const override;
    float position(VoiceId voice) const override;
    void setMasterVolume(float volume) override { master_ = volume; }
    void update(float realDelta) override;

    // Inspection for tests: the live voices, and what the listener would hear of one.
    const std::vector<Voice>& voices() const { return voices_; }
    const Voice* find(VoiceId voice) const;
    float audibleVolume(VoiceId voice) const;
    float masterVolume() const { return master_; }

private:
    Voice* findMutable(VoiceId voice);

    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.0f;
};

} // namespace platform
