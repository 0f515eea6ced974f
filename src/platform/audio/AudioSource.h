#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/InternedString.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioSystem;

// Plays a clip on its entity:
//   { "type": "AudioSource", "clip": "Sounds/BGM", "volume": 1, "loop": true, "playOnAwake": true }
// Time runs on the real clock. A source with no clip or an empty one plays nothing. Disabling
// the source (or its entity) stops it; enabling it plays the clip when playOnAwake is set.
class AudioSource : public Component {
    TANK_COMPONENT(AudioSource)
public:
    template <class V>
    void describe(V& v) {
        v("clip", clipPath_);
        v("volume", volume_);
        v("mute", mute_);
        v("loop", loop_);
        v("playOnAwake", playOnAwake_);
    }

    // The clip, loaded on first use from the configured path; null when none is set.
    std::shared_ptr<const AudioClip> clip() const;
    // Stops what plays and takes the clip (null for none).
    void setClip(std::shared_ptr<const AudioClip> clip);
    void setClip(std::string_view path);

    float volume() const { return volume_; }
    void setVolume(float volume); // clamped to 0..1
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // While playing: starts again from 0. Otherwise starts from time() (0 unless set or paused).
    void play();
    void pause();
    void unpause();
    // Ends the clip and every one-shot, and rewinds.
    void stop();
    void rewind() { setTime(0.0f); }
    // Seconds into the clip.
    float time() const;
    void setTime(float seconds);
    bool isPlaying() const;
    bool isPaused() const;
    // Plays a clip over whatever plays, at volume x volumeScale, to its end.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1.0f;
    };
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }
    AudioSystem* system() const; // null while the world is shutting down
    void pushVolume();

    InternedString clipPath_; // shared with the clip: a clone copies no text
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;

    mutable std::shared_ptr<const AudioClip> clip_;
    mutable bool clipResolved_ = false;
    VoiceId voice_ = 0;
    float cuedTime_ = 0.0f; // where the next play starts when no voice is alive
    std::vector<OneShot> oneShots_;
};

} // namespace platform
