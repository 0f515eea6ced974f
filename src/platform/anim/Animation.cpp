/*
 * Plays clips by writing their sampled poses into the entity's transform. play selects a clip by
 * name and applies its first pose; update then advances the time and samples again until the clip
 * ends, is stopped or the component is disabled. A current_ of -1 means nothing is playing.
 */
#include "platform/anim/Animation.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <cmath>

namespace platform {

const AnimationClip* Animation::findClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::play(std::string_view name) {
    const AnimationClip* c = findClip(name);
    if (!c) {
        Log::warn("entity '{}': Animation has no clip '{}'", entity().path(), name);
        return false;
    }
    // Kept as an index, not a pointer, because the public clip list can change and move its
    // elements during playback.
    current_ = static_cast<int>(c - clips.data());
    time_ = 0.0f;
    // The frame that starts a clip shows its first pose whatever the update order.
    startFrame_ = world().time().frameCount;
    c->sample(0.0f, transform());
    return true;
}

void Animation::stop() { current_ = -1; }

void Animation::stop(std::string_view name) {
    if (isPlaying(name)) stop();
}

bool Animation::isPlaying(std::string_view name) const {
    // The bounds check covers a list shortened since play was called.
    return current_ >= 0 && static_cast<std::size_t>(current_) < clips.size() &&
           clips[static_cast<std::size_t>(current_)].name == name;
}

void Animation::onEnable() {
    if (playAutomatically && !clip.empty()) play(clip);
}

void Animation::onDisable() { stop(); }

void Animation::update() {
    if (current_ < 0 || world().time().frameCount == startFrame_) return;
    if (static_cast<std::size_t>(current_) >= clips.size()) {
        current_ = -1; // the clip list was cut while it played
        return;
    }
    const AnimationClip& c = clips[static_cast<std::size_t>(current_)];
    const float length = c.duration();
    time_ += world().time().deltaTime();
    if (c.loop) {
        // Wraps past the end: with length 2, a time of 2.5 becomes 0.5. A clip of zero length
        // stays at its first pose, avoiding fmod by zero.
        const float t = length > 0.0f ? std::fmod(time_, length) : 0.0f;
        time_ = t;
        c.sample(t, transform());
    } else if (time_ >= length) {
        // Sampling at exactly the length makes the final pose exact even when a long frame
        // overshoots it.
        c.sample(length, transform());
        current_ = -1;
    } else {
        c.sample(time_, transform());
    }
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Animation)
