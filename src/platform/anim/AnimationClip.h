#pragma once

#include "platform/anim/AnimationKey.h"

#include <string>
#include <vector>

namespace platform {

class Transform;

// A named clip of local transform keys, e.g.
//   { "name": "idle", "length": 1, "loop": true,
//     "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 0] } ] }
// Each track is optional and keys are in time order; values between keys are interpolated
// linearly (rotations along the shorter arc) and hold before the first and after the last.
struct AnimationClip {
    template <class V>
    void describe(V& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }

    // The configured length, or the last key's time when none is set.
    float duration() const;
    // Poses the transform as the clip stands at the time (seconds, already wrapped).
    void sample(float time, Transform& target) const;

    std::string name;
    float length = 0.0f; // seconds
    bool loop = false;
    std::vector<PositionKey> position;
    std::vector<RotationKey> rotation;
    std::vector<ScaleKey> scale;
};

} // namespace platform
