#include "platform/desktop/MixerAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform::desktop {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kInitialChannels = 32;
// Float, so the channels sum past full scale without saturating and the limiter on the
// output (limitOutput) can bring a crowded moment back under it.
constexpr Uint16 kFormat = AUDIO_F32SYS;

bool openDevice() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("audio: SDL audio does not start: {}", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kFrequency, kFormat, 2, kBufferFrames) != 0) {
        Log::warn("audio: no sound device opens: {}", Mix_GetError());
        return false;
    }
    return true;
}

// Whether any sound output can exist: a sound server's socket or an ALSA device node. When
// none does, probing every driver only to fail costs a tenth of a second before the first
// frame, so the dummy driver is taken at once. An explicit driver choice is always tried.
bool soundOutputMayExist() {
#ifdef __EMSCRIPTEN__
    return true; // the browser's Web Audio (and SDL's dummy driver needs a thread there)
#endif
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (access("/dev/snd", F_OK) == 0) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string dir(runtime);
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (access((dir + socket).c_str(), F_OK) == 0) return true;
    }
    if (const char* pulse = std::getenv("PULSE_SERVER"); pulse && *pulse) return true;
    return false;
}

// A clip's samples in the mixer's layout, decoded and converted without the mixer, so that it
// can run on a thread of its own. Empty when the clip does not decode.
std::vector<std::uint8_t> convertForMixer(const AudioClip& clip, Uint16 format, int channels,
                                          int frequency) {
    std::vector<std::uint8_t> out;
    const std::vector<std::int16_t> pcm = clip.decodePcm16();
    if (pcm.empty()) return out;
    SDL_AudioStream* stream = SDL_NewAudioStream(
        AUDIO_S16SYS, Uint8(clip.channels()), clip.frequency(), format, Uint8(channels), frequency);
    if (!stream) return out;
    if (SDL_AudioStreamPut(stream, pcm.data(), int(pcm.size() * sizeof(std::int16_t))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out.resize(std::size_t(std::max(SDL_AudioStreamAvailable(stream), 0)));
        const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size()));
        out.resize(std::size_t(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// The mixer's post-mix hook, on the audio thread: the summed output of every channel.
void SDLCALL limitOutput(void* limiter, Uint8* stream, int len) {
    static_cast<SoftLimiter*>(limiter)->process(
        {reinterpret_cast<float*>(stream), std::size_t(std::max(len, 0)) / sizeof(float)});
}

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (!soundOutputMayExist() || !openDevice()) {
        // A driver list does not fall back by itself: start again on the dummy driver, which
        // overrides whatever the environment asked for.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            Log::error("audio: not even the dummy driver opens; the game is silent");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Log::warn("audio: playing to SDL's dummy driver (no sound card); nothing is heard");
    }
    Mix_Init(MIX_INIT_OGG);
    auto b = std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    b->driver_ = driver ? driver : "";
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels)) {
        b->frequency_ = frequency;
        b->channels_ = channels;
        b->format_ = format;
        b->bytesPerFrame_ = std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * channels);
        if (format == AUDIO_F32SYS) {
            b->limiter_ = SoftLimiter(SoftLimiter::Settings{}, frequency, channels);
            Mix_SetPostMix(limitOutput, &b->limiter_);
            b->limited_ = true;
        }
    }
    if (!b->format_) b->format_ = kFormat;
    if (!b->limited_)
        Log::warn("audio: the mixer's output is not float; a crowded moment may clip");
    b->owners_.assign(std::size_t(Mix_AllocateChannels(kInitialChannels)), 0);
    b->voices_.reserve(kInitialChannels);
    Log::info("audio: {} Hz on driver '{}'", b->frequency_, b->driver_);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr); // waits for a running callback; the limiter goes with us
    Mix_HaltChannel(-1);
    for (Voice& v : voices_)
        if (v.tail) Mix_FreeChunk(v.tail);
    voices_.clear();
    for (auto& [key, c] : chunks_) freeCached(c);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Cached&
MixerAudioBackend::cacheFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second;
    if (it != chunks_.end()) {
        freeCached(it->second);
        chunks_.erase(it);
    }
    Cached& c = chunks_.emplace(clip.get(), Cached{}).first->second;
    c.clip = clip;
    if (clip->length() >= kBackgroundSeconds) {
#ifdef __EMSCRIPTEN__
        // The browser module has no threads: the long clip is decoded here, in this frame.
        std::promise<std::vector<std::uint8_t>> decoded;
        decoded.set_value(convertForMixer(*clip, format_, channels_, frequency_));
        c.decoding = decoded.get_future();
#else
        c.decoding = std::async(std::launch::async, [clip, format = format_, channels = channels_,
                                                     frequency = frequency_] {
            return convertForMixer(*clip, format, channels, frequency);
        });
#endif
        return c;
    }
    const auto& bytes = clip->bytes();
    if (!bytes.empty())
        c.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!c.chunk)
        Log::error("audio clip '{}' does not decode for the mixer: {}", clip->path(),
                   Mix_GetError());
    return c;
}

bool MixerAudioBackend::settle(Cached& c, const std::string& path) {
    if (!c.decoding.valid()) return true;
    if (c.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    c.samples = c.decoding.get();
    if (!c.samples.empty()) c.chunk = Mix_QuickLoad_RAW(c.samples.data(), Uint32(c.samples.size()));
    if (!c.chunk) Log::error("audio clip '{}' does not decode for the mixer", path);
    return true;
}

void MixerAudioBackend::freeCached(Cached& c) {
    if (c.decoding.valid()) c.decoding.wait(); // its samples go with it
    if (c.chunk) Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
    c.samples = {};
}

std::size_t MixerAudioBackend::waitingVoices() const {
    return std::size_t(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.chunk; }));
}

MixerAudioBackend::Voice* MixerAudioBackend::find(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const MixerAudioBackend::Voice* MixerAudioBackend::find(VoiceId id) const {
    return const_cast<MixerAudioBackend*>(this)->find(id);
}

int MixerAudioBackend::freeChannel() {
    for (std::size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] == 0) return int(i);
    const std::size_t before = owners_.size();
    owners_.resize(std::size_t(Mix_AllocateChannels(int(before * 2))), 0);
    return owners_.size() > before ? int(before) : -1;
}

void MixerAudioBackend::applyVolume(const Voice& v) const {
    const float level = muted_ ? 0.0f : std::clamp(v.volume, 0.0f, 1.0f) * master_;
    Mix_Volume(v.channel, int(std::lround(level * MIX_MAX_VOLUME)));
}

bool MixerAudioBackend::start(Voice& v) {
    if (!v.chunk) { // still decoding: it starts in update, at its position then
        applyVolume(v);
        return true;
    }
    if (v.tail) {
        Mix_FreeChunk(v.tail);
        v.tail = nullptr;
    }
    const float length = v.clip->length();
    v.position = std::clamp(v.position, 0.0f, length);
    Mix_Chunk* playing = v.chunk;
    if (v.position > 0.0f) {
        // The rest of the clip, as a chunk over the same samples.
        const Uint32 offset = std::min(v.chunk->alen, Uint32(double(v.position) * frequency_) *
                                                          Uint32(bytesPerFrame_));
        if (offset >= v.chunk->alen) return false;
        v.tail = Mix_QuickLoad_RAW(v.chunk->abuf + offset, v.chunk->alen - offset);
        playing = v.tail;
    }
    if (!playing) return false;
    applyVolume(v);
    // A loop from the start repeats in the mixer; from elsewhere the tail plays once and the
    // whole clip takes over (update).
    const int loops = v.loop && !v.tail ? -1 : 0;
    v.mixerLoops = loops < 0;
    if (Mix_PlayChannel(v.channel, playing, loops) < 0) {
        Log::warn("audio: clip '{}' does not start: {}", v.clip->path(), Mix_GetError());
        return false;
    }
    if (v.paused) Mix_Pause(v.channel);
    return true;
}

void MixerAudioBackend::release(Voice& v) {
    if (v.channel >= 0) {
        Mix_HaltChannel(v.channel);
        owners_[std::size_t(v.channel)] = 0;
    }
    if (v.tail) Mix_FreeChunk(v.tail);
    v.tail = nullptr;
    v.id = 0;
}

VoiceId MixerAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, float volume,
                                bool loop, float start) {
    if (!clip || clip->isEmpty() || clip->length() <= 0.0f) return 0;
    Cached& cached = cacheFor(clip);
    const bool decoding = !settle(cached, clip->path());
    if (!decoding && !cached.chunk) return 0;
    Mix_Chunk* chunk = cached.chunk;
    const int channel = freeChannel();
    if (channel < 0) {
        Log::warn("audio: no mixer channel left for '{}'", clip->path());
        return 0;
    }
    Voice v;
    v.id = nextId_++;
    v.channel = channel;
    v.clip = clip;
    v.chunk = chunk;
    v.volume = volume;
    v.loop = loop;
    v.position = start;
    owners_[std::size_t(channel)] = v.id;
    if (!this->start(v)) {
        release(v);
        return 0;
    }
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void MixerAudioBackend::stop(VoiceId id) {
    if (Voice* v = find(id)) release(*v);
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

void MixerAudioBackend::setPaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused)
        Mix_Pause(v->channel);
    else
        Mix_Resume(v->channel);
}

void MixerAudioBackend::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) {
        v->volume = volume;
        applyVolume(*v);
    }
}

void MixerAudioBackend::setLoop(VoiceId id, bool loop) {
    // Takes effect at the clip's end (update), the mixer's loop count being fixed at start.
    if (Voice* v = find(id)) v->loop = loop;
}

void MixerAudioBackend::seek(VoiceId id, float seconds) {
    Voice* v = find(id);
    if (!v) return;
    Mix_HaltChannel(v->channel);
    v->position = seconds;
    if (!start(*v)) stop(id);
}

VoiceState MixerAudioBackend::state(VoiceId id) const {
    const Voice* v = find(id);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float MixerAudioBackend::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0.0f;
}

void MixerAudioBackend::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (const Voice& v : voices_) applyVolume(v);
}

void MixerAudioBackend::setMuted(bool muted) {
    muted_ = muted;
    for (const Voice& v : voices_) applyVolume(v);
}

int MixerAudioBackend::mixerVolume(VoiceId id) const {
    const Voice* v = find(id);
    return v ? Mix_Volume(v->channel, -1) : -1;
}

void MixerAudioBackend::update(float realDelta) {
    for (Voice& v : voices_) {
        const float length = v.clip->length();
        if (!v.chunk) {
            if (!v.paused) v.position += realDelta;
            const auto it = chunks_.find(v.clip.get());
            if (it == chunks_.end() || !settle(it->second, v.clip->path())) continue;
            v.chunk = it->second.chunk;
            if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
            if (!v.chunk || !start(v)) release(v);
            continue;
        }
        if (v.paused) continue;
        v.position += realDelta;
        const bool running = Mix_Playing(v.channel) != 0;
        if (v.loop) {
            if (v.position >= length) v.position = std::fmod(v.position, length);
            if (!running) { // a tail ran out, or looping was switched on late: go round again
                v.position = 0.0f;
                if (!start(v)) release(v);
            }
            continue;
        }
        // Looping switched off: the mixer would go round again, so stop at the end.
        if (!running || (v.mixerLoops && v.position >= length))
            release(v);
        else
            v.position = std::min(v.position, length);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });

    // Decoded clips nobody holds any more go now and then.
    sinceCollect_ += realDelta;
    if (sinceCollect_ > 10.0f) {
        sinceCollect_ = 0.0f;
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            if (it->second.clip.expired() && !it->second.decoding.valid()) {
                freeCached(it->second);
                it = chunks_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace platform::desktop
