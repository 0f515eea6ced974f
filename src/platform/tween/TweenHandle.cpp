#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenRunner.h"

namespace platform {

TweenRecord* TweenHandleBase::record() const { return TweenRunner::resolve(id_); }

bool TweenHandleBase::isPlaying() const {
    const TweenRecord* r = record();
    return r && !r->paused && !r->completed;
}

float TweenHandleBase::duration() const {
    const TweenRecord* r = record();
    return r ? r->duration : 0.0f;
}

double TweenHandleBase::elapsed() const {
    const TweenRecord* r = record();
    if (!r) return 0.0;
    return r->parent != 0 ? std::max(0.0, r->applied) + double(r->delay) : r->time;
}

void TweenHandleBase::kill(bool complete) const {
    if (TweenRunner* runner = TweenRunner::runnerOf(id_)) runner->kill(id_, complete);
}

} // namespace platform
