#include "platform/tween/TweenHandle.h"

#include "platform/core/Object.h"
#include "platform/tween/TweenRunner.h"

namespace platform {

TweenState* TweenHandleBase::state() const { return TweenRunner::resolveState(id_); }

std::function<void()> TweenHandleBase::ownedBy(const Object& owner, std::function<void()> fn) {
    if (!fn) return nullptr;
    return [ref = RefBase(owner.id()), fn = std::move(fn)] {
        if (ref) fn();
    };
}

void TweenHandleBase::setOnUpdate(std::function<void()> fn) const {
    TweenRunner* runner = TweenRunner::runnerOf(id_);
    TweenState* s = runner ? runner->state(id_) : nullptr;
    if (!s) return;
    TweenRecord& r = *runner->record(id_);
    r.onUpdate = std::move(fn);
    // The step tests this flag alone before calling onUpdate, and calling an empty std::function
    // throws, so the two must change together.
    s->set(TweenState::HasUpdate, static_cast<bool>(r.onUpdate));
}

void TweenHandleBase::setOnComplete(std::function<void()> fn) const {
    if (TweenRecord* r = TweenRunner::resolve(id_)) r->onComplete = std::move(fn);
}

bool TweenHandleBase::isPlaying() const {
    const TweenState* s = state();
    return s && !s->is(TweenState::Paused) && !s->is(TweenState::Completed);
}

float TweenHandleBase::duration() const {
    const TweenState* s = state();
    return s ? s->duration : 0.0f;
}

double TweenHandleBase::elapsed() const {
    const TweenState* s = state();
    if (!s) return 0.0;
    // A nested tween is driven by its parent, so its clock is rebuilt from applied: 0.5 with a
    // delay of 2 reads 2.5.
    return s->is(TweenState::Nested) ? std::max(0.0, s->applied) + double(s->delay) : s->time;
}

void TweenHandleBase::kill(bool complete) const {
    if (TweenRunner* runner = TweenRunner::runnerOf(id_)) runner->kill(id_, complete);
}

} // namespace platform
