#include "platform/tween/Sequence.h"

#include "platform/tween/TweenRunner.h"

namespace platform {
namespace {

void place(TweenId seq, const TweenHandleBase& tween, TweenRunner::Placement how, float at) {
    TweenRunner* runner = TweenRunner::runnerOf(seq);
    if (!runner) return;
    // An id's index counts in its own runner's pool, so a tween of another runner cannot be linked
    // here; the empty id makes place() refuse it.
    if (TweenRunner::runnerOf(tween.id()) != runner) {
        runner->place(seq, TweenId{}, how, at); // logs that the tween is gone
        return;
    }
    runner->place(seq, tween.id(), how, at);
}

} // namespace

Sequence& Sequence::append(const TweenHandleBase& tween) {
    place(id_, tween, TweenRunner::Placement::Append, 0.0f);
    return *this;
}

Sequence& Sequence::join(const TweenHandleBase& tween) {
    place(id_, tween, TweenRunner::Placement::Join, 0.0f);
    return *this;
}

Sequence& Sequence::insert(float seconds, const TweenHandleBase& tween) {
    place(id_, tween, TweenRunner::Placement::Insert, seconds);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (TweenRunner* runner = TweenRunner::runnerOf(id_)) runner->appendInterval(id_, seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (TweenRunner* runner = TweenRunner::runnerOf(id_))
        runner->insertCallback(id_, 0.0f, std::move(fn), true);
    return *this;
}

Sequence& Sequence::appendCallback(const Object& owner, std::function<void()> fn) {
    return appendCallback(ownedBy(owner, std::move(fn)));
}

Sequence& Sequence::insertCallback(float seconds, const Object& owner, std::function<void()> fn) {
    return insertCallback(seconds, ownedBy(owner, std::move(fn)));
}

Sequence& Sequence::insertCallback(float seconds, std::function<void()> fn) {
    if (TweenRunner* runner = TweenRunner::runnerOf(id_))
        runner->insertCallback(id_, seconds, std::move(fn), false);
    return *this;
}

} // namespace platform
