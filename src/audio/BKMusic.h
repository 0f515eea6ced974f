#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The game's audio player, on an entity of the first scene that survives scene loads:
//   { "name": "BKMusic", "components": [ { "type": "AudioSource", "loop": true, "playOnAwake":
//   false },
//       { "type": "BKMusic", "bgmSource": "#AudioSource", "talkVoiceRes": ["Voice0", ...] } ] }
// Music plays on bgmSource; every effect on a temporary entity "SoundTempObj" (tag
// "TempSounds") destroyed after its lifetime in game seconds. Volumes are the wallet's stored
// music and sound values, read afresh whenever a clip starts.
//
// Overlap: any number of effects may overlap, but at most voicesPerClip copies of one clip
// sound at a time. A further copy takes the voice of the oldest one, which for the short,
// decaying effects of a battle is also the quietest, and a copy of a clip already started in
// the same frame stays silent: it would start on the same sample and only make the first one
// louder. Thirty units under fire stay a crackle rather than a roar. Every copy still gets its
// entity, which goes at its own time.
class BKMusic : public platform::Component {
    TANK_COMPONENT(BKMusic)
public:
    using ClipPtr = std::shared_ptr<const platform::AudioClip>;

    static constexpr float kSoundSeconds = 1.0f; // lifetime of PlaySound(res)
    static constexpr int kMaxVoicesPerClip = 8;
    static constexpr std::size_t kTempSoundReserve = 256; // sound entities alive at once

    template <class V>
    void describe(V& v) {
        v("bgmSource", bgmSource);
        v("BtnSources", BtnSources);
        v("talkVoiceRes", talkVoiceRes);
        v("voicesPerClip", voicesPerClip);
    }

    static platform::Ref<BKMusic> instance; // the player in use; empty before one is made
    // The live player, or null (tests and tools without one).
    static BKMusic* Instance() { return instance.get(); }
    // Shorthands for callers that may run without a player: nothing plays without one.
    static void Play(std::string_view res);
    static void Play(std::string_view res, float desTime);
    // Reads an effect's clip now (a scene's start) rather than at its first play.
    static void Prepare(std::string_view res);
    // Starts a source its caller owns (the TNT unit's fuse) under the stored sound switch:
    // muted while the sound value is 0. Plays unmuted when no player exists.
    static void PlayOwned(platform::AudioSource& source);

    platform::Ref<platform::AudioSource> bgmSource; // made on this entity when not configured
    std::vector<platform::Ref<platform::AudioSource>> BtnSources;
    std::vector<std::string> talkVoiceRes; // clip names below "Sounds/"; the first four are used
    bool isStopVoice = false;              // once set, voice loops end for good
    int voicesPerClip = 4;                 // 1 to kMaxVoicesPerClip

    void PlayMusic(std::string_view res);
    void StopMusic();
    // A one-off effect, cut off after 1 s (or desTime game seconds).
    void PlaySound(std::string_view res);
    void PlaySound(std::string_view res, float desTime);
    void PlaySound(int num);
    void PlayVoice();
    void PlayVoice(const std::vector<ClipPtr>& audioClips);
    platform::Routine AudioPlayFinished(float time, std::function<void()> callback);
    platform::Routine MoreAudioPlayFinished(float time, std::vector<ClipPtr> audioClips,
                                            std::function<void()> callback);
    void ClaerVoice();
    void StopSounds();
    void OpenSounds();

    // What has been played, per clip path, for logs and snapshots.
    struct ClipCount {
        std::string clip;
        int played = 0; // since the player was made
        int cut = 0;    // copies silenced by the voice limit (dropped, or doubles in a frame)
        int fresh = 0;  // played since the last DrainPlayed
    };
    const std::vector<ClipCount>& PlayedCounts() const { return counts_; }
    // Clips played since the last call, with how often, in the order first played.
    std::vector<std::pair<std::string, int>> DrainPlayed();

    // Back to the state of a fresh process (test fixtures).
    static void ResetStatics();

    void awake() override;

private:
    struct Voices {
        ClipPtr clip;
        std::array<platform::Ref<platform::AudioSource>, kMaxVoicesPerClip> sources;
        std::array<std::uint64_t, kMaxVoicesPerClip> started{}; // frame numbers
        std::size_t count = 0;                                  // index into counts_
    };

    // The voices of a clip path, the clip loaded (or taken from the caller) on first use.
    Voices& voicesOf(std::string_view res, const ClipPtr& known = nullptr);
    void count(Voices& v, bool played);
    // Makes the temporary entity and starts the clip at the sound volume on a voice of v's.
    platform::Entity& startTemp(Voices* v, const ClipPtr& clip);
    // One line of a voice loop and the routine that carries it on: AudioPlayFinished, or
    // MoreAudioPlayFinished over audioClips when given.
    void startLine(Voices* v, const ClipPtr& clip, const std::vector<ClipPtr>* audioClips);
    // False when the copy stays silent: one of the clip started this frame already.
    bool takeVoice(Voices& v, platform::AudioSource& source);

    std::vector<Voices> voices_;
    std::vector<ClipCount> counts_;
};
