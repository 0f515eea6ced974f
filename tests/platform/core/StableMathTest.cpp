#include "platform/core/StableMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using platform::StableMath;

namespace {

// Distance in float steps between a result and the double-precision reference rounded to float.
int ulps(float got, double want) {
    const float w = static_cast<float>(want);
    if (got == w) return 0;
    const float step =
        std::nextafter(std::abs(w), std::numeric_limits<float>::infinity()) - std::abs(w);
    return static_cast<int>(std::ceil(std::abs(double(got) - double(w)) / step));
}

TEST(StableMathTest, WithinOneFloatStepOfTheTrueValueOverTheRangesTheGameUses) {
    struct Case {
        const char* name;
        std::function<float(float)> stable;
        std::function<double(double)> reference;
        float from, to;
    };
    const Case cases[] = {
        {"sin", StableMath::sin, [](double x) { return std::sin(x); }, -720.0f, 720.0f},
        {"cos", StableMath::cos, [](double x) { return std::cos(x); }, -720.0f, 720.0f},
        {"sin of a long-running angle", StableMath::sin, [](double x) { return std::sin(x); },
         9.0e4f, 1.0e5f},
        {"tan", StableMath::tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
        {"asin", StableMath::asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"acos", StableMath::acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"atan", StableMath::atan, [](double x) { return std::atan(x); }, -50.0f, 50.0f},
        {"atan2 around the circle",
         [](float a) { return StableMath::atan2(std::sin(a) * 3.0f, std::cos(a) * 3.0f); },
         [](double a) {
             return std::atan2(double(std::sin(float(a)) * 3.0f),
                               double(std::cos(float(a)) * 3.0f));
         },
         -3.14f, 3.14f},
    };
    for (const Case& c : cases) {
        int worst = 0;
        const int n = 100000;
        for (int i = 0; i <= n; ++i) {
            const float x = c.from + (c.to - c.from) * float(i) / float(n);
            worst = std::max(worst, ulps(c.stable(x), c.reference(x)));
        }
        EXPECT_LE(worst, 1) << c.name;
    }
}

TEST(StableMathTest, EdgesOfTheDomainsAndSignedZeros) {
    const float inf = std::numeric_limits<float>::infinity();
    const float pi = 3.14159265f;
    struct Case {
        const char* name;
        float got, want;
    };
    const Case cases[] = {
        {"sin 0", StableMath::sin(0.0f), 0.0f},
        {"cos 0", StableMath::cos(0.0f), 1.0f},
        {"asin 1", StableMath::asin(1.0f), pi / 2},
        {"asin -1", StableMath::asin(-1.0f), -pi / 2},
        {"acos 1", StableMath::acos(1.0f), 0.0f},
        {"acos -1", StableMath::acos(-1.0f), pi},
        {"atan inf", StableMath::atan(inf), pi / 2},
        {"atan2 +0 +0", StableMath::atan2(0.0f, 0.0f), 0.0f},
        {"atan2 +0 -0", StableMath::atan2(0.0f, -0.0f), pi},
        {"atan2 -0 -0", StableMath::atan2(-0.0f, -0.0f), -pi},
        {"atan2 1 0", StableMath::atan2(1.0f, 0.0f), pi / 2},
        {"atan2 -1 0", StableMath::atan2(-1.0f, 0.0f), -pi / 2},
        {"atan2 0 -1", StableMath::atan2(0.0f, -1.0f), pi},
        {"atan2 -tiny -1", StableMath::atan2(-1e-30f, -1.0f), -pi},
        {"atan2 inf inf", StableMath::atan2(inf, inf), pi / 4},
        {"atan2 -inf -inf", StableMath::atan2(-inf, -inf), -3 * pi / 4},
        {"atan2 1 inf", StableMath::atan2(1.0f, inf), 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.name;
    EXPECT_TRUE(std::signbit(StableMath::atan2(-0.0f, 1.0f)));
    EXPECT_TRUE(std::signbit(StableMath::sin(-0.0f)));
    for (float bad : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(StableMath::sin(bad)));
        EXPECT_TRUE(std::isnan(StableMath::cos(bad)));
    }
    EXPECT_TRUE(std::isnan(StableMath::asin(1.0001f)));
    EXPECT_TRUE(std::isnan(StableMath::acos(-1.0001f)));
}

TEST(StableMathTest, QuaternionsAndProjectionAgreeWithGlm) {
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f));
    for (float a = -7.0f; a <= 7.0f; a += 0.37f) {
        const glm::quat mine = StableMath::angleAxis(a, axis);
        const glm::quat theirs = glm::angleAxis(a, axis);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(mine[i], theirs[i], 1e-6f) << a;
        const glm::quat to = glm::angleAxis(a * 0.5f + 1.0f, glm::vec3(0, 1, 0));
        for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
            const glm::quat s = StableMath::slerp(mine, to, t);
            const glm::quat g = glm::slerp(theirs, to, t);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], g[i], 2e-6f) << a << " " << t;
        }
    }
    // Two rotations closer than the blend's threshold blend linearly instead of dividing by ~0.
    const glm::quat q = StableMath::angleAxis(0.5f, axis);
    const glm::quat same = StableMath::slerp(q, q, 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(same[i], q[i]);

    const glm::mat4 mine =
        StableMath::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 1000.0f);
    const glm::mat4 theirs =
        glm::perspectiveRH_NO(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 1000.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(mine[c][r], theirs[c][r], 1e-5f * std::max(1.0f, std::abs(theirs[c][r])));
}

} // namespace
