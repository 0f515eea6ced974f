/*
 * Plays one main voice and any number of overlapping one-shots for an entity, by passing each
 * change on to the audio system's backend. The source stores voice ids and asks the backend for
 * their state and position, so a voice that ends by itself needs no notice here. While no main
 * voice is alive, cuedTime_ holds the place to start from. Calls are made even with voice id 0,
 * relying on the backend to ignore voices that are gone.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"

#include <algorithm>

namespace platform {

AudioSystem* AudioSource::system() const { return world().findService<AudioSystem>(); }

std::shared_ptr<const AudioClip> AudioSource::clip() const {
    // The flag, not a null clip_, records that the lookup was done, so a source without a path
    // does not repeat it and a clip set to null stays null.
    if (!clipResolved_) {
        clipResolved_ = true;
        if (!clipPath_.empty()) clip_ = world().service<AudioSystem>().loadClip(clipPath_.view());
    }
    return clip_;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    stop();
    clip_ = std::move(clip);
    clipResolved_ = true;
    // Kept so that clones of this entity load the same clip.
    clipPath_ = clip_ ? clip_->internedPath() : InternedString();
}

void AudioSource::setClip(std::string_view path) {
    setClip(path.empty() ? nullptr : world().service<AudioSystem>().loadClip(path));
}

void AudioSource::pushVolume() {
    AudioSystem* s = system();
    if (!s) return;
    // One-shots keep their own scale, so muting loses nothing: at volume 0.5 a scale of 0.8 gives
    // 0.4, muted it gives 0, and unmuting brings back 0.4.
    const float v = effectiveVolume();
    s->backend().setVolume(voice_, v);
    for (const OneShot& o : oneShots_) s->backend().setVolume(o.voice, v * o.scale);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    pushVolume();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    pushVolume();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* s = system()) s->backend().setLoop(voice_, loop);
}

void AudioSource::play() {
    AudioSystem& s = world().service<AudioSystem>();
    AudioBackend& backend = s.backend();
    float start = cuedTime_;
    // The position has to be read before the stop below, since a voice that is gone reports 0. A
    // paused voice is thus replaced by a new one starting at the same place.
    switch (backend.state(voice_)) {
    case VoiceState::Playing:
        start = 0.0f;
        break;
    case VoiceState::Paused:
        start = backend.position(voice_);
        break;
    case VoiceState::Stopped:
        break;
    }
    backend.stop(voice_);
    voice_ = 0;
    cuedTime_ = 0.0f;
    const std::shared_ptr<const AudioClip> c = clip();
    // By now the old voice and the cue are cleared, so play() without a usable clip leaves the
    // source stopped at 0.
    if (!c || c->isEmpty()) return;
    voice_ = backend.play(c, effectiveVolume(), loop_, start);
}

void AudioSource::pause() {
    if (AudioSystem* s = system()) {
        s->backend().setPaused(voice_, true);
        for (const OneShot& o : oneShots_) s->backend().setPaused(o.voice, true);
    }
}

void AudioSource::unpause() {
    if (AudioSystem* s = system()) {
        s->backend().setPaused(voice_, false);
        for (const OneShot& o : oneShots_) s->backend().setPaused(o.voice, false);
    }
}

void AudioSource::stop() {
    if (AudioSystem* s = system()) {
        s->backend().stop(voice_);
        for (const OneShot& o : oneShots_) s->backend().stop(o.voice);
    }
    voice_ = 0;
    cuedTime_ = 0.0f;
    oneShots_.clear();
}

float AudioSource::time() const {
    AudioSystem* s = system();
    if (s && s->backend().state(voice_) != VoiceState::Stopped)
        return s->backend().position(voice_);
    return cuedTime_;
}

void AudioSource::setTime(float seconds) {
    const std::shared_ptr<const AudioClip> c = clip();
    // Without a clip, or with an empty one, the range shrinks to 0. The time goes to a living
    // voice, playing or paused, and otherwise waits in cuedTime_ for the next play().
    const float t = std::clamp(seconds, 0.0f, c ? c->length() : 0.0f);
    AudioSystem* s = system();
    if (s && s->backend().state(voice_) != VoiceState::Stopped)
        s->backend().seek(voice_, t);
    else
        cuedTime_ = t;
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = system();
    return s && s->backend().state(voice_) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    AudioSystem* s = system();
    return s && s->backend().state(voice_) == VoiceState::Paused;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || clip->isEmpty()) return;
    AudioBackend& backend = world().service<AudioSystem>().backend();
    // Drops one-shots that have ended, so the list does not grow with every call. Paused ones
    // stay, because unpause() still needs their ids.
    std::erase_if(oneShots_,
                  [&](const OneShot& o) { return backend.state(o.voice) == VoiceState::Stopped; });
    const float scale = std::max(volumeScale, 0.0f);
    // An id of 0 means that nothing started, so there is nothing to keep track of.
    if (const VoiceId v = backend.play(clip, effectiveVolume() * scale, false, 0.0f))
        oneShots_.push_back({v, scale});
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

} // namespace platform

TANK_REGISTER_COMPONENT(platform::AudioSource)
