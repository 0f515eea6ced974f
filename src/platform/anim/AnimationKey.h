#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <type_traits>

namespace platform {

// One key of a transform track: a value at a time (seconds from the clip's start). Rotation
// values read Euler degrees [x, y, z] or a quaternion [x, y, z, w] from templates.
template <class T>
struct AnimationKey {
    template <class V>
    void describe(V& v) {
        v("time", time);
        v("value", value);
    }

    float time = 0.0f;
    T value = neutral();

private:
    static T neutral() {
        if constexpr (std::is_same_v<T, glm::quat>)
            return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        else
            return T(0.0f);
    }
};

using PositionKey = AnimationKey<glm::vec3>;
using RotationKey = AnimationKey<glm::quat>;
using ScaleKey = AnimationKey<glm::vec3>;

} // namespace platform
