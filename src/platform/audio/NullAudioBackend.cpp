/*
 * Simulates playback without a device by keeping a list of voices and advancing their positions in
 * update(). A voice is in the list exactly as long as it is alive: play() adds it, and stop() or
 * reaching the end without looping removes it. Lookups by id therefore fail for voices that are
 * gone, which makes calls on them do nothing and their state read Stopped.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// One template serves both the const and the mutable lookup. The pointer goes into the vector, so
// it must not be kept across play(), stop() or update().
template <class Voices>
auto* findIn(Voices& voices, VoiceId id) {
    auto it = std::find_if(voices.begin(), voices.end(), [&](const auto& v) { return v.id == id; });
    return id == 0 || it == voices.end() ? nullptr : &*it;
}

} // namespace

NullAudioBackend::NullAudioBackend() { voices_.reserve(32); }

VoiceId NullAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, float volume,
                               bool loop, float start) {
    // Refusing clips without length also guarantees update() a divisor above zero when it wraps a
    // loop.
    if (!clip || clip->isEmpty() || clip->length() <= 0.0f) return 0;
    Voice v;
    v.id = nextId_++;
    v.clip = clip;
    v.volume = volume;
    v.loop = loop;
    v.position = std::clamp(start, 0.0f, clip->length());
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

NullAudioBackend::Voice* NullAudioBackend::findMutable(VoiceId voice) {
    return findIn(voices_, voice);
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) const {
    return findIn(voices_, voice);
}

void NullAudioBackend::stop(VoiceId voice) {
    // Id 0 and unknown ids match no entry, so stopping them changes nothing.
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (Voice* v = findMutable(voice)) v->paused = paused;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    if (Voice* v = findMutable(voice)) v->volume = volume;
}

void NullAudioBackend::setLoop(VoiceId voice, bool loop) {
    if (Voice* v = findMutable(voice)) v->loop = loop;
}

void NullAudioBackend::seek(VoiceId voice, float seconds) {
    if (Voice* v = findMutable(voice)) v->position = std::clamp(seconds, 0.0f, v->clip->length());
}

VoiceState NullAudioBackend::state(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float NullAudioBackend::position(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->position : 0.0f;
}

float NullAudioBackend::audibleVolume(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && !v->paused ? v->volume * master_ : 0.0f;
}

void NullAudioBackend::update(float realDelta) {
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.position += realDelta;
        const float length = v.clip->length();
        if (v.position < length) continue;
        // Keeps the overshoot instead of restarting at 0, so loops do not drift: in a 2 second
        // clip, 1.9 + 0.3 = 2.2 wraps to 0.2. A step longer than the whole clip wraps correctly
        // too.
        if (v.loop)
            v.position = std::fmod(v.position, length);
        else
            v.id = 0; // finished; removed below
    }
    // Erased after the loop, since removing an element inside it would invalidate the iteration.
    // Live ids start at 1, so 0 is free to serve as the mark.
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

} // namespace platform
