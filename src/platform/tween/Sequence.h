#pragma once

#include "platform/tween/TweenHandle.h"

#include <functional>

namespace platform {

// A handle to a timeline of tweens (made by Tweens::sequence). Tweens are placed at the end
// (append), at the start of the last one placed (join) or at a time (insert); sequences nest.
// Placed tweens play on the sequence's clock and must not have started yet. Its length is
// fixed as tweens are placed, so set their duration, delay and loops first.
class Sequence : public TweenHandle<Sequence> {
public:
    using TweenHandle::TweenHandle;

    Sequence& append(const TweenHandleBase& tween);
    Sequence& join(const TweenHandleBase& tween);
    Sequence& insert(float seconds, const TweenHandleBase& tween);
    Sequence& appendInterval(float seconds);
    // Callbacks placed on the timeline; the owner forms run only while the owner lives.
    Sequence& appendCallback(const Object& owner, std::function<void()> fn);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float seconds, const Object& owner, std::function<void()> fn);
    Sequence& insertCallback(float seconds, std::function<void()> fn);
};

} // namespace platform
