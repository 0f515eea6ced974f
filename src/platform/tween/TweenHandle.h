#pragma once

#include "platform/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

// A tween or sequence named by value. Safe to keep after the tween ended: it then reads as
// not active and every call on it does nothing.
class TweenHandleBase {
public:
    TweenHandleBase() = default;
    explicit TweenHandleBase(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    // Not yet finished or killed.
    bool isActive() const { return state() != nullptr; }
    // Active and not paused.
    bool isPlaying() const;
    // Seconds of one loop (for a sequence, of its children).
    float duration() const;
    // Seconds on its clock since it was started, its delay included.
    double elapsed() const;
    // Ends it now; with complete, it first jumps to its end value and runs its completion
    // callback. Killing a sequence ends its children.
    void kill(bool complete = false) const;
    explicit operator bool() const { return isActive(); }

protected:
    TweenState* state() const;
    void setOnUpdate(std::function<void()> fn) const;
    void setOnComplete(std::function<void()> fn) const;
    // fn, skipped once owner is destroyed (checked at each call, like UI listeners).
    static std::function<void()> ownedBy(const Object& owner, std::function<void()> fn);
    TweenId id_;
};

// Settings shared by tweens and sequences; each returns the handle for chaining. Change them
// before the first step: a tween added to a sequence takes its delay and loops with it.
template <class Self>
class TweenHandle : public TweenHandleBase {
public:
    using TweenHandleBase::TweenHandleBase;

    // Seconds to wait on its clock before it begins.
    Self& delay(float seconds) {
        if (TweenState* r = state())
            r->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
        return self();
    }
    // Runs on the real clock, ignoring the time scale (default: the game clock). Inside a
    // sequence the sequence's clock rules.
    Self& unscaled(bool on = true) {
        if (TweenState* r = state()) r->set(TweenState::Unscaled, on);
        return self();
    }
    // Plays count loops (-1: endless), each from the start or back and forth.
    Self& loops(int count, LoopType type = LoopType::Restart) {
        if (TweenState* r = state()) {
            r->loops = count < 0 ? -1 : std::max(1, count);
            r->loopType = type;
        }
        return self();
    }
    // Called after every step that moved it. The owner form runs only while the owner lives:
    // use it for any callback that reaches into a component (a panel's `this`); the plain form
    // is for closures that hold nothing but safe references.
    Self& onUpdate(const Object& owner, std::function<void()> fn) {
        setOnUpdate(ownedBy(owner, std::move(fn)));
        return self();
    }
    Self& onUpdate(std::function<void()> fn) {
        setOnUpdate(std::move(fn));
        return self();
    }
    // Called once when it reaches its end (not when killed, unless asked to complete); the
    // owner form as for onUpdate.
    Self& onComplete(const Object& owner, std::function<void()> fn) {
        setOnComplete(ownedBy(owner, std::move(fn)));
        return self();
    }
    Self& onComplete(std::function<void()> fn) {
        setOnComplete(std::move(fn));
        return self();
    }
    Self& pause() {
        if (TweenState* r = state()) r->set(TweenState::Paused, true);
        return self();
    }
    Self& play() {
        if (TweenState* r = state()) r->set(TweenState::Paused, false);
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace platform
