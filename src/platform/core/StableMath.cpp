#include "platform/core/StableMath.h"

#include <cmath>
#include <limits>

// Built with -ffp-contract=off: a fused multiply-add where one build has it and another not
// would undo the point of this file.

namespace platform {
namespace {

constexpr double kPiOver2 = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
// pi/2 in three parts (fdlibm's): k * kPio2Hi is exact for the multiples met here.
constexpr double kPio2Hi = 1.57079632673412561417e+00;
constexpr double kPio2Mid = 6.07710050630396597660e-11;
constexpr double kPio2Lo = 2.02226624879595063154e-21;

// sin r and cos r for |r| <= pi/4 by their series (terms to r^17 and r^18: error under 1e-18).
double sinSeries(double r) {
    const double z = r * r;
    return r * (1.0 + z * (-1.0 / 6.0 +
                           z * (1.0 / 120.0 +
                                z * (-1.0 / 5040.0 +
                                     z * (1.0 / 362880.0 +
                                          z * (-1.0 / 39916800.0 +
                                               z * (1.0 / 6227020800.0 +
                                                    z * (-1.0 / 1307674368000.0 +
                                                         z * (1.0 / 355687428096000.0)))))))));
}

double cosSeries(double r) {
    const double z = r * r;
    return 1.0 + z * (-1.0 / 2.0 +
                      z * (1.0 / 24.0 +
                           z * (-1.0 / 720.0 +
                                z * (1.0 / 40320.0 +
                                     z * (-1.0 / 3628800.0 +
                                          z * (1.0 / 479001600.0 +
                                               z * (-1.0 / 87178291200.0 +
                                                    z * (1.0 / 20922789888000.0 +
                                                         z * (-1.0 / 6402373705728000.0)))))))));
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for huge x, where the series still holds).
// Beyond 2^20 the angle is first taken modulo 2pi in double: not the true remainder, but the
// same in every build, and no angle of the game grows that large.
double reduce(double x, long long& quadrant) {
    if (std::abs(x) > 1048576.0) x = std::fmod(x, 2.0 * kPi);
    const double k = std::floor(x / kPiOver2 + 0.5);
    quadrant = static_cast<long long>(k);
    return ((x - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
}

double sinD(double x) {
    long long q = 0;
    const double r = reduce(x, q);
    switch (q & 3) {
    case 0:
        return sinSeries(r);
    case 1:
        return cosSeries(r);
    case 2:
        return -sinSeries(r);
    default:
        return -cosSeries(r);
    }
}

double cosD(double x) {
    long long q = 0;
    const double r = reduce(x, q);
    switch (q & 3) {
    case 0:
        return cosSeries(r);
    case 1:
        return -sinSeries(r);
    case 2:
        return -cosSeries(r);
    default:
        return sinSeries(r);
    }
}

// atan for |x| <= 1: two halvings of the angle, tan(a/2) = t / (1 + sqrt(1 + t^2)), bring it
// under tan(pi/16), where the series to x^27 is exact to double precision.
double atanSmall(double x) {
    double t = x;
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double sum = 0.0;
    for (int n = 27; n >= 3; n -= 2) sum = z * (1.0 / n - sum);
    return 4.0 * (t - t * sum);
}

double atanD(double x) {
    if (std::isnan(x)) return x;
    if (std::abs(x) <= 1.0) return atanSmall(x);
    const double a = kPiOver2 - atanSmall(1.0 / std::abs(x));
    return x < 0 ? -a : a;
}

double atan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (y == 0.0) {
        if (std::signbit(x)) return std::signbit(y) ? -kPi : kPi;
        return y; // keeps the sign of zero
    }
    if (x == 0.0) return y > 0 ? kPiOver2 : -kPiOver2;
    if (std::isinf(x) || std::isinf(y)) {
        const double a =
            std::isinf(x) ? (std::isinf(y) ? (x > 0 ? kPi / 4 : 3 * kPi / 4) : (x > 0 ? 0.0 : kPi))
                          : kPiOver2;
        return y < 0 ? -a : a;
    }
    // The smaller over the larger keeps the quotient in [-1, 1].
    if (std::abs(y) <= std::abs(x)) {
        const double a = atanSmall(y / x);
        if (x > 0) return a;
        return y >= 0 ? a + kPi : a - kPi;
    }
    const double a = atanSmall(x / y);
    return y > 0 ? kPiOver2 - a : -kPiOver2 - a;
}

} // namespace

float StableMath::sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sinD(radians));
}

float StableMath::cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(cosD(radians));
}

float StableMath::tan(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    long long q = 0;
    const double r = reduce(radians, q);
    const double s = sinSeries(r);
    const double c = cosSeries(r);
    return static_cast<float>((q & 1) ? -c / s : s / c);
}

float StableMath::asin(float x) {
    if (!(std::abs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float StableMath::acos(float x) {
    if (!(std::abs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float StableMath::atan(float x) { return static_cast<float>(atanD(x)); }

float StableMath::atan2(float y, float x) { return static_cast<float>(atan2D(y, x)); }

glm::quat StableMath::angleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    const float s = sin(half);
    return glm::quat(cos(half), axis * s);
}

glm::quat StableMath::slerp(const glm::quat& x, const glm::quat& y, float a) {
    glm::quat z = y;
    float cosTheta = glm::dot(x, y);
    // The short way round.
    if (cosTheta < 0.0f) {
        z = -y;
        cosTheta = -cosTheta;
    }
    // Nearly the same rotation: sin(angle) is near zero, so blend linearly.
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
        return glm::quat(glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a),
                         glm::mix(x.z, z.z, a));
    }
    const float angle = acos(cosTheta);
    return (sin((1.0f - a) * angle) * x + sin(a * angle) * z) / sin(angle);
}

glm::mat4 StableMath::perspective(float fovy, float aspect, float zNear, float zFar) {
    const float tanHalf = tan(fovy / 2.0f);
    glm::mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = -(zFar + zNear) / (zFar - zNear);
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * zFar * zNear) / (zFar - zNear);
    return m;
}

} // namespace platform
