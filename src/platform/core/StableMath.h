#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// Trigonometry that gives the same bits in every build. The C libraries' sinf, atan2f, acosf
// and friends differ in the last bit for a few inputs in a hundred (glibc against emscripten's
// musl), and one such bit in a turret's turn changes the rest of a battle. These work in double
// precision with only + - * / and sqrt, which IEEE 754 fixes exactly, and round once to float.
// Accurate to within one float ulp. Everything the simulation turns with goes through them.
struct StableMath {
    static float sin(float radians);
    static float cos(float radians);
    static float tan(float radians);
    static float asin(float x);
    static float acos(float x);
    static float atan(float x);
    static float atan2(float y, float x);

    // glm::angleAxis and glm::slerp on the functions above (same formulas as glm's).
    static glm::quat angleAxis(float radians, const glm::vec3& axis);
    static glm::quat slerp(const glm::quat& from, const glm::quat& to, float t);
    // glm::perspectiveRH_NO on tan above.
    static glm::mat4 perspective(float fovyRadians, float aspect, float zNear, float zFar);
};

} // namespace platform
