#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace platform {

// One playing instance of a clip; 0 is no voice. Ids are never reused by a backend.
using VoiceId = std::uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

// Where sound is made. Sources tell it every change (start, pause, stop, volume, loop, seek)
// and ask it where their voices are; it owns the timing, since a device plays on its own
// clock. Volumes are 0 to 1 before the master volume, which the backend applies itself.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at start seconds; 0 when nothing can play (an empty clip).
    virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                         float start) = 0;
    // Voices that are gone (stopped, finished, unknown) ignore every call and read Stopped.
    virtual void stop(VoiceId voice) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    virtual void seek(VoiceId voice, float seconds) = 0;
    virtual VoiceState state(VoiceId voice) const = 0;
    // Seconds into the clip; 0 for a voice that is gone.
    virtual float position(VoiceId voice) const = 0;

    virtual void setMasterVolume(float volume) = 0;
    // Once a frame with the real (unscaled) seconds since the last frame.
    virtual void update(float realDelta) = 0;
};

} // namespace platform
