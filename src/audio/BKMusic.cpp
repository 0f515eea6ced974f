#include "audio/BKMusic.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "progress/BrawnManager.h"

#include <algorithm>
#include <cmath>

TANK_REGISTER_COMPONENT(BKMusic)

using platform::AudioSource;
using platform::Entity;
using platform::Log;

TANK_STATIC_STATE(BKMusic, instance);

namespace {

constexpr std::string_view kTempName = "SoundTempObj";
constexpr std::string_view kTempTag = "TempSounds";
constexpr int kVoiceLines = 4; // the voice loop draws from the first four of talkVoiceRes

} // namespace

void BKMusic::ResetStatics() { platform::StaticStates::reset("BKMusic"); }

void BKMusic::Play(std::string_view res) {
    if (BKMusic* m = Instance()) m->PlaySound(res);
}

void BKMusic::Play(std::string_view res, float desTime) {
    if (BKMusic* m = Instance()) m->PlaySound(res, desTime);
}

void BKMusic::Prepare(std::string_view res) {
    if (BKMusic* m = Instance()) m->voicesOf(res);
}

void BKMusic::PlayOwned(AudioSource& source) {
    if (BKMusic* m = Instance()) {
        const std::shared_ptr<const platform::AudioClip> clip = source.clip();
        // The start is tallied even when the source ends up muted, and it takes no voice slot, so
        // owned sources do not use up voicesPerClip.
        if (clip && !clip->isEmpty()) m->count(m->voicesOf(clip->path(), clip), true);
        source.setMute(BrawnManager::Instance().SoundValue() <= 0.0f);
    }
    source.play();
}

// ------------------------------------------------------------------------------ lifecycle

void BKMusic::awake() {
    instance = platform::Ref<BKMusic>(this);
    // Every launch starts with sound on, whatever the last session stored.
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.SoundValue(1.0f);
    wallet.MusicValue(1.0f);
    entity().setSurvivesSceneLoads(true);
    if (!bgmSource) {
        AudioSource& own = entity().addComponent<AudioSource>();
        own.setLoop(true);
        own.setPlayOnAwake(false);
        bgmSource = platform::Ref<AudioSource>(&own);
    }
    // A configured 0 becomes 1 and 20 becomes 8, the size of the slot arrays; takeVoice clamps
    // again because the field is public and can change later.
    voicesPerClip = std::clamp(voicesPerClip, 1, kMaxVoicesPerClip);
    // Every hit sound is a short-lived entity; a heavy battle keeps a couple of hundred alive.
    world().reserveEntities<AudioSource>(kTempSoundReserve);
}

// ---------------------------------------------------------------------------------- music

void BKMusic::PlayMusic(std::string_view res) {
    AudioSource* source = bgmSource.get();
    if (!source) {
        Log::error("BKMusic on '{}': the music source is gone; '{}' not played", entity().path(),
                   res);
        return;
    }
    source->pause();
    source->rewind();
    source->setVolume(BrawnManager::Instance().MusicValue());
    source->setMute(false);
    ClipPtr clip = world().service<platform::AudioSystem>().loadClip(res);
    if (clip->isEmpty()) Log::warn("BKMusic: no clip at '{}'; the music is silent", res);
    source->setClip(clip);
    source->play();
    Log::info("播放音乐{}", res);
}

void BKMusic::StopMusic() {
    AudioSource* source = bgmSource.get();
    if (!source) return;
    source->pause();
    source->rewind();
    source->setVolume(0.0f);
    source->setMute(true);
    source->stop();
}

// -------------------------------------------------------------------------------- effects

BKMusic::Voices& BKMusic::voicesOf(std::string_view res, const ClipPtr& known) {
    // Matches on the path the clip itself reports; a known clip is used only when that path has no
    // record yet. The returned reference lasts only until a new path makes voices_ grow.
    for (Voices& v : voices_)
        if (v.clip->path() == res) return v;
    ClipPtr clip = known ? known : world().service<platform::AudioSystem>().loadClip(res);
    // Said once per clip: a missing effect is a content fault, not a per-shot event.
    if (clip->isEmpty()) Log::warn("BKMusic: no clip at '{}'; it plays nothing", res);
    Voices& v = voices_.emplace_back();
    v.clip = std::move(clip);
    // An index rather than a pointer, since counts_ may reallocate on push_back; taken before the
    // push, it names the entry about to be added.
    v.count = counts_.size();
    counts_.push_back({std::string(res)});
    return v;
}

void BKMusic::count(Voices& v, bool played) {
    ClipCount& c = counts_[v.count];
    if (played) {
        ++c.played;
        ++c.fresh;
    } else {
        ++c.cut;
    }
}

std::vector<std::pair<std::string, int>> BKMusic::DrainPlayed() {
    std::vector<std::pair<std::string, int>> out;
    // The exchange zeroes fresh as it reads it, so a start is reported by one drain only, while
    // played and cut run on.
    for (ClipCount& c : counts_)
        if (c.fresh > 0) out.emplace_back(c.clip, std::exchange(c.fresh, 0));
    return out;
}

bool BKMusic::takeVoice(Voices& v, AudioSource& source) {
    const std::uint64_t frame = world().time().frameCount;
    const std::size_t n = static_cast<std::size_t>(std::clamp(voicesPerClip, 1, kMaxVoicesPerClip));
    // The value n stands for no free slot yet. With four voices started in frames 10, 12, 9 and 15
    // and all still playing, a copy in frame 20 stops slot 2, counts one cut and takes the slot;
    // startTemp then counts it as played.
    std::size_t slot = n;
    std::size_t oldest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const AudioSource* s = v.sources[i].get();
        if (!s || !s->isPlaying()) {
            // The scan goes on after a free slot is found, because a later slot may hold a copy
            // started in this very frame.
            if (slot == n) slot = i;
            continue;
        }
        // Started on the same sample, a second copy adds only loudness (6 dB, in phase).
        if (v.started[i] == frame) {
            count(v, false);
            return false;
        }
        if (v.started[i] < v.started[oldest]) oldest = i;
    }
    if (slot == n) {
        if (AudioSource* s = v.sources[oldest].get()) s->stop();
        count(v, false);
        slot = oldest;
    }
    v.sources[slot] = platform::Ref<AudioSource>(&source);
    v.started[slot] = frame;
    return true;
}

Entity& BKMusic::startTemp(Voices* v, const ClipPtr& clip) {
    Entity& e = world().createEntity(std::string(kTempName));
    e.setTag(std::string(kTempTag));
    AudioSource& source = e.addComponent<AudioSource>();
    source.setPlayOnAwake(false);
    source.setClip(clip);
    source.setVolume(BrawnManager::Instance().SoundValue());
    // takeVoice must come last in this test, as it claims a slot and may stop another source. A
    // refused copy or an empty clip still returns its entity, left silent.
    if (v && clip && !clip->isEmpty() && takeVoice(*v, source)) {
        count(*v, true);
        source.play();
    }
    return e;
}

void BKMusic::PlaySound(std::string_view res) { PlaySound(res, kSoundSeconds); }

void BKMusic::PlaySound(std::string_view res, float desTime) {
    if (!std::isfinite(desTime) || desTime <= 0.0f) {
        // Such a timer would never fire, or fire at once: the entity would stay or never sound.
        Log::error("BKMusic: lifetime {} for '{}' is not a positive number of seconds; using {} s",
                   desTime, res, kSoundSeconds);
        desTime = kSoundSeconds;
    }
    Voices& v = voicesOf(res);
    Entity& e = startTemp(&v, v.clip);
    world().destroy(e, desTime);
}

// Reuses one source per index, so a repeat restarts the sound instead of overlapping it.
void BKMusic::PlaySound(int num) {
    AudioSource* source = num >= 0 && num < static_cast<int>(BtnSources.size())
                              ? BtnSources[static_cast<std::size_t>(num)].get()
                              : nullptr;
    if (!source) {
        Log::error("BKMusic on '{}': BtnSources has no source {} ({} configured)", entity().path(),
                   num, BtnSources.size());
        return;
    }
    source->pause();
    source->rewind();
    source->setVolume(BrawnManager::Instance().SoundValue());
    source->setMute(false);
    source->setLoop(false);
    source->play();
}

// --------------------------------------------------------------------------------- voices

void BKMusic::PlayVoice() {
    if (static_cast<int>(talkVoiceRes.size()) < kVoiceLines) {
        Log::error("BKMusic on '{}': talkVoiceRes holds {} names, {} needed; no voice",
                   entity().path(), talkVoiceRes.size(), kVoiceLines);
        return;
    }
    const std::string& name =
        talkVoiceRes[static_cast<std::size_t>(platform::Random::range(0, kVoiceLines))];
    Voices& v = voicesOf("Sounds/" + name);
    startLine(&v, v.clip, nullptr);
}

void BKMusic::PlayVoice(const std::vector<ClipPtr>& audioClips) {
    if (audioClips.empty()) {
        Log::error("BKMusic on '{}': PlayVoice was given no clips", entity().path());
        return;
    }
    const ClipPtr& clip = audioClips[static_cast<std::size_t>(
        platform::Random::range(0, static_cast<int>(audioClips.size())))];
    startLine(clip ? &voicesOf(clip->path(), clip) : nullptr, clip, &audioClips);
}

void BKMusic::startLine(Voices* v, const ClipPtr& clip, const std::vector<ClipPtr>* audioClips) {
    // After ClaerVoice the line would go as it is made: it is not started at all.
    if (isStopVoice) return;
    const platform::Ref<Entity> line(&startTemp(v, clip));
    // A missing line has no length; waiting a second keeps the loop from spinning every frame.
    const float wait = !clip || clip->isEmpty() ? 1.0f : clip->length();
    // The routine starts the next line before it calls this, so the old entity outlives its clip
    // by a second: a 3 s clip hands over at 3 s and its entity goes at 4 s.
    std::function<void()> done = [this, line] {
        if (Entity* e = line.get()) world().destroy(*e, 1.0f);
    };
    startRoutine(audioClips ? MoreAudioPlayFinished(wait, *audioClips, std::move(done))
                            : AudioPlayFinished(wait, std::move(done)));
}

platform::Routine BKMusic::AudioPlayFinished(float time, std::function<void()> callback) {
    co_await platform::waitSeconds(time);
    PlayVoice();
    if (callback) callback();
}

// Takes the list by value so that the coroutine keeps its own copy across the wait, when the
// caller's vector may be gone.
platform::Routine BKMusic::MoreAudioPlayFinished(float time, std::vector<ClipPtr> audioClips,
                                                 std::function<void()> callback) {
    co_await platform::waitSeconds(time);
    PlayVoice(audioClips);
    if (callback) callback();
}

void BKMusic::ClaerVoice() {
    // Stopped routines never reach the callback that destroys their line, so the sweep by tag
    // below does it; it also removes running effects, which carry the same tag.
    stopAllRoutines();
    isStopVoice = true;
    for (Entity* e : world().findAllWithTag(kTempTag)) world().destroy(*e);
}

// --------------------------------------------------------------------------- sound switch

void BKMusic::StopSounds() {
    // Effects and music read the wallet only when started, so the master volume silences those
    // already running, and the zeroed values cover later starts.
    world().service<platform::AudioSystem>().setMasterVolume(0.0f);
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.MusicValue(0.0f);
    wallet.SoundValue(0.0f);
    ClaerVoice();
}

void BKMusic::OpenSounds() {
    // Music left running by StopSounds is heard again through the master volume alone. Voice loops
    // stay ended, because isStopVoice is not cleared here.
    world().service<platform::AudioSystem>().setMasterVolume(1.0f);
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.MusicValue(1.0f);
    wallet.SoundValue(1.0f);
}
