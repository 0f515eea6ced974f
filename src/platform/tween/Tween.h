#pragma once

#include "platform/tween/TweenHandle.h"

namespace platform {

// A handle to one value tween (made by Tweens::...). Copyable; safe to keep after it ended.
class Tween : public TweenHandle<Tween> {
public:
    using TweenHandle::TweenHandle;

    // The curve from start to end value (default kDefaultEase).
    Tween& ease(Ease e) {
        if (TweenState* r = state()) r->curve = easeCurve(e);
        return *this;
    }
};

} // namespace platform
