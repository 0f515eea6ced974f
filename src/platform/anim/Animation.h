#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Plays one of its entity's clips at a time on the game clock (it stands still while the time
// scale is 0). A clip that does not loop holds its last pose and stops playing at its end.
//   { "type": "Animation", "clip": "idle", "clips": [ { "name": "idle", ... } ] }
class Animation : public Component {
    TANK_COMPONENT(Animation)
public:
    template <class V>
    void describe(V& v) {
        v("clip", clip);
        v("playAutomatically", playAutomatically);
        v("clips", clips);
    }

    // Starts the named clip from its beginning, stopping any other; an unknown name is
    // logged and changes nothing. Returns whether the clip started.
    bool play(std::string_view name);
    // The default clip.
    bool play() { return play(clip); }
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const { return current_ >= 0; }
    bool isPlaying(std::string_view name) const;
    // Seconds into the clip that is playing; 0 when none is.
    float time() const { return current_ >= 0 ? time_ : 0.0f; }
    const AnimationClip* findClip(std::string_view name) const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    std::string clip; // played when enabled, if playAutomatically
    bool playAutomatically = true;
    std::vector<AnimationClip> clips;

private:
    int current_ = -1; // index into clips
    float time_ = 0.0f;
    std::uint64_t startFrame_ = 0;
};

} // namespace platform
