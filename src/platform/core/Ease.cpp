#include "platform/core/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f; // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;

float power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float inPow(float t, int n) { return power(t, n); }
float outPow(float t, int n) { return 1.0f - power(1.0f - t, n); }
float inOutPow(float t, int n) {
    return t < 0.5f ? power(2.0f, n - 1) * power(t, n) : 1.0f - power(-2.0f * t + 2.0f, n) / 2.0f;
}

// sin(pi * u) for u in [-0.5, 0.5] by its series to the 11th power (error below 1e-7): the
// sine eases run for every tween every frame, and the library's cosine with its range
// reduction cost as much as the rest of a tween's step.
float sinPi(float u) {
    const float x = kPi * u;
    const float s = x * x;
    return x * (1.0f + s * (-1.0f / 6.0f +
                            s * (1.0f / 120.0f + s * (-1.0f / 5040.0f +
                                                      s * (1.0f / 362880.0f - s / 39916800.0f)))));
}

float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

[[gnu::always_inline]] inline float eased(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // NaN lands on the start too
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine: // 1 - cos(t pi / 2)
        return 1.0f - sinPi((1.0f - t) / 2.0f);
    case Ease::OutSine: // sin(t pi / 2)
        return sinPi(t / 2.0f);
    case Ease::InOutSine: // (1 - cos(t pi)) / 2
        return (1.0f - sinPi(0.5f - t)) / 2.0f;
    case Ease::InQuad:
        return inPow(t, 2);
    case Ease::OutQuad:
        return outPow(t, 2);
    case Ease::InOutQuad:
        return inOutPow(t, 2);
    case Ease::InCubic:
        return inPow(t, 3);
    case Ease::OutCubic:
        return outPow(t, 3);
    case Ease::InOutCubic:
        return inOutPow(t, 3);
    case Ease::InQuart:
        return inPow(t, 4);
    case Ease::OutQuart:
        return outPow(t, 4);
    case Ease::InOutQuart:
        return inOutPow(t, 4);
    case Ease::InQuint:
        return inPow(t, 5);
    case Ease::OutQuint:
        return outPow(t, 5);
    case Ease::InOutQuint:
        return inOutPow(t, 5);
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::InElastic: {
        constexpr float c4 = 2.0f * kPi / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    }
    case Ease::OutElastic: {
        constexpr float c4 = 2.0f * kPi / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    }
    case Ease::InOutElastic: {
        constexpr float c5 = 2.0f * kPi / 4.5f;
        const float s = std::sin((20.0f * t - 11.125f) * c5);
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
    }
    case Ease::InBack:
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = kBackInOut;
        return t < 0.5f
                   ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                   : (power(2.0f * t - 2.0f, 2) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) /
                         2.0f;
    }
    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

template <Ease E>
float curve(float t) {
    return eased(E, t);
}

template <std::size_t... I>
constexpr std::array<EaseCurve, sizeof...(I)> curves(std::index_sequence<I...>) {
    return {&curve<Ease(I)>...};
}
constexpr auto kCurves = curves(std::make_index_sequence<std::size_t(Ease::InOutBounce) + 1>());

} // namespace

float applyEase(Ease ease, float t) { return eased(ease, t); }

EaseCurve easeCurve(Ease ease) {
    const auto i = std::size_t(ease);
    return i < kCurves.size() ? kCurves[i] : kCurves[std::size_t(Ease::Linear)];
}

std::span<const std::string_view> enumNames(Ease) {
    static constexpr std::array<std::string_view, 31> names = {
        "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
        "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
        "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
        "InOutBounce"};
    return names;
}

} // namespace platform
