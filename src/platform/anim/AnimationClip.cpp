#include "platform/anim/AnimationClip.h"

#include "platform/core/StableMath.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace platform {
namespace {

glm::vec3 blend(const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); }
glm::quat blend(const glm::quat& a, const glm::quat& b, float t) {
    return StableMath::slerp(a, b, t);
}

// Needs at least one key, which sample checks, and keys in ascending time for the binary search.
template <class T>
T evaluate(const std::vector<AnimationKey<T>>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const AnimationKey<T>& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // With keys at 1 and 3, time 1.5 gives 0.25, a quarter of the way.
    const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return blend(prev->value, next->value, f);
}

template <class T>
float lastTime(const std::vector<AnimationKey<T>>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

} // namespace

float AnimationClip::duration() const {
    // A positive length overrides the last key's time, so a clip can hold its final pose or end
    // early.
    if (length > 0.0f) return length;
    return std::max({lastTime(position), lastTime(rotation), lastTime(scale)});
}

void AnimationClip::sample(float time, Transform& target) const {
    // An empty track leaves that part of the transform untouched.
    if (!position.empty()) target.setLocalPosition(evaluate(position, time));
    if (!rotation.empty()) target.setLocalRotation(evaluate(rotation, time));
    if (!scale.empty()) target.setLocalScale(evaluate(scale, time));
}

} // namespace platform
