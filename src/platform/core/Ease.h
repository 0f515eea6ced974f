#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Easing curves: linear and Robert Penner's in / out / in-out families.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Tweens that name no ease use a gentle ease-out: fast start, soft landing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress t. Exactly 0 at t <= 0 and exactly 1 at t >= 1, so a
// finished tween lands on its end value; back and elastic curves overshoot in between.
float applyEase(Ease ease, float t);

// The same curve as one plain function, for callers that ease many values with one ease
// (the tween runner keeps one per tween). An unknown ease gives the linear curve.
using EaseCurve = float (*)(float);
EaseCurve easeCurve(Ease ease);

std::span<const std::string_view> enumNames(Ease);

} // namespace platform
