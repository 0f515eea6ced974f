#include "platform/tween/TweenRunner.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Live runners by serial; a handle whose runner is gone resolves to nothing.
std::vector<std::pair<std::uint32_t, TweenRunner*>>& registry() {
    static std::vector<std::pair<std::uint32_t, TweenRunner*>> r;
    return r;
}
std::uint32_t nextSerial = 1;

} // namespace

std::span<const std::string_view> enumNames(LoopType) {
    static constexpr std::array<std::string_view, 2> names = {"Restart", "Yoyo"};
    return names;
}

TweenRunner::TweenRunner(World& world) : world_(world), serial_(nextSerial++) {
    // Serial 0 means no runner, so the counter passes over it when it wraps.
    if (nextSerial == 0) nextSerial = 1;
    registry().emplace_back(serial_, this);
    active_.reserve(kChunk);
    pending_.reserve(kChunk);
    dead_.reserve(kChunk);
}

TweenRunner::~TweenRunner() {
    std::erase_if(registry(), [this](const auto& e) { return e.second == this; });
}

TweenRunner* TweenRunner::runnerOf(TweenId id) {
    if (id.runner == 0) return nullptr;
    for (const auto& [serial, runner] : registry())
        if (serial == id.runner) return runner;
    return nullptr;
}

TweenRecord* TweenRunner::resolve(TweenId id) {
    TweenRunner* runner = runnerOf(id);
    return runner ? runner->record(id) : nullptr;
}

TweenState* TweenRunner::resolveState(TweenId id) {
    TweenRunner* runner = runnerOf(id);
    return runner ? runner->state(id) : nullptr;
}

TweenState* TweenRunner::state(TweenId id) {
    // The range is tested before the pool is touched. A slot that was freed and taken again has
    // another generation, so an old id does not reach the new tween, and a killed tween reads as
    // gone even while its slot still waits for release.
    if (id.runner != serial_ || id.index == 0 || id.index >= poolCapacity()) return nullptr;
    TweenState& s = stateAt(id.index);
    if (s.generation != id.generation || s.kind == TweenKind::Free || s.is(TweenState::Killed))
        return nullptr;
    return &s;
}

TweenRecord* TweenRunner::record(TweenId id) { return state(id) ? &at(id.index) : nullptr; }

bool TweenRunner::live(Slot slot) const {
    const TweenState& s = stateAt(slot.index);
    return s.generation == slot.generation && s.kind != TweenKind::Free &&
           !s.is(TweenState::Killed);
}

// ----------------------------------------------------------------------------------- pool

std::uint32_t TweenRunner::allocate() {
    // The pool grows by whole chunks held by pointer, so existing states and records keep their
    // addresses. The step depends on this: it holds references to them while callbacks may create
    // tweens.
    if (free_.empty()) {
        const auto base = static_cast<std::uint32_t>(poolCapacity());
        chunks_.push_back(std::make_unique<Chunk>());
        free_.reserve(poolCapacity());
        active_.reserve(poolCapacity());
        pending_.reserve(poolCapacity());
        dead_.reserve(poolCapacity());
        // Highest first so low indices are handed out first; index 0 stands for none.
        for (std::uint32_t i = kChunk; i-- > 0;)
            if (base + i != 0) free_.push_back(base + i);
    }
    const std::uint32_t index = free_.back();
    free_.pop_back();
    return index;
}

void TweenRunner::release(std::uint32_t index) {
    TweenState& s = stateAt(index);
    // A slot already free must not enter free_ twice, or two tweens would share it.
    if (s.kind == TweenKind::Free) return;
    TweenRecord& r = at(index);
    // The link to the next child is read first, because release(c) resets the record that holds
    // it.
    for (std::uint32_t c = r.firstChild; c != 0;) {
        const std::uint32_t next = at(c).nextSibling;
        release(c);
        c = next;
    }
    // The generation outlives the reset, raised by one so that old ids and slots no longer match.
    // On wrapping it goes to 1, leaving 0 to the default TweenId.
    const std::uint32_t generation = s.generation + 1;
    s = TweenState{};
    s.generation = generation == 0 ? 1 : generation;
    r = TweenRecord{};
    free_.push_back(index);
}

void TweenRunner::retire(Slot slot) {
    stateAt(slot.index).set(TweenState::Killed, true);
    if (stateAt(slot.index).is(TweenState::Nested)) return; // children go with their sequence
    leftTopLevel_ = true;
    // Inside a step or a completing kill, callers further up still hold references to this state
    // and record, so the release waits for flushDead.
    if (depth_ > 0)
        dead_.push_back(slot);
    else
        release(slot.index);
}

// Ends a tween whose target is gone. The callbacks are dropped at once, since a nested tween is
// not released before its sequence and would keep their captures alive until then.
void TweenRunner::dieQuietly(std::uint32_t index) {
    TweenRecord& r = at(index);
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    stateAt(index).set(TweenState::HasUpdate, false);
    retire(slotOf(index));
}

void TweenRunner::flushDead() {
    for (Slot slot : dead_)
        if (stateAt(slot.index).generation == slot.generation) release(slot.index);
    dead_.clear();
}

TweenId TweenRunner::create(TweenKind kind, const Object* target, const TweenOps* ops,
                            float duration) {
    const std::uint32_t index = allocate();
    TweenState& s = stateAt(index);
    s.kind = kind;
    s.set(TweenState::HasTarget, target != nullptr);
    s.target = target ? RefBase(target->id()) : RefBase();
    s.ops = ops;
    // A NaN or infinite duration becomes 0, so the tween reaches its end on the first step after
    // its delay.
    s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    at(index).createdFrame = world_.time().frameCount;
    // Kept apart from active_, which a step may be walking while a callback creates this tween; it
    // joins at the next onLateFrame. insertCallback relies on the new slot being the last entry.
    pending_.push_back(slotOf(index));
    return {serial_, index, s.generation};
}

std::size_t TweenRunner::activeCount() const {
    // A tween placed in a sequence stays listed until a later step clears the list, so nested ones
    // are filtered out here.
    auto top = [this](Slot slot) {
        return live(slot) && !stateAt(slot.index).is(TweenState::Nested);
    };
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), top) +
                                    std::count_if(pending_.begin(), pending_.end(), top));
}

// --------------------------------------------------------------------------------- stepping

void TweenRunner::goTo(std::uint32_t index, double time) {
    Chunk& chunk = *chunks_[index / kChunk];
    stepTo(index, chunk.state[index % kChunk], chunk.record[index % kChunk], time);
}

namespace {

// Linear progress within the loop that local time (positive, before the end) falls in, and
// that loop.
[[gnu::always_inline]] inline double position(double local, double duration, int& loop) {
    // Both are positive, so truncation is the floor, without a call into the maths library.
    const double q = local / duration;
    double whole;
    // From 1e9 on the loop number is pinned, because converting a value beyond int's range is
    // undefined; whole still follows the quotient.
    if (q < 1e9) {
        loop = int(q);
        whole = double(loop);
    } else {
        whole = std::floor(q);
        loop = 1000000000;
    }
    // A local time of 2.5 with a duration of 2 gives q = 1.25, hence loop 1 and progress 0.25.
    return (local - whole * duration) / duration;
}

} // namespace

// Inlined into the step's loop, which calls it for most tweens. Reads the state once into
// locals: kinds and callbacks are calls the compiler cannot see into, and may change it.
[[gnu::always_inline]] inline void TweenRunner::stepTo(std::uint32_t index, TweenState& s,
                                                       TweenRecord& r, double time) {
    const std::uint16_t flags = s.flags;
    if (flags & TweenState::Killed) return;
    Object* target = nullptr;
    if (flags & TweenState::HasTarget) {
        target = s.target.object();
        if (!target) {
            dieQuietly(index);
            return;
        }
    }
    const double applied = s.applied;
    double local = time - double(s.delay);
    if (local < 0.0) {
        if (applied < 0.0) return; // its start is not reached yet
        // A parent moving backwards can put a started child before its start. The clamp makes it
        // write its start value once; after that, local equals applied and the call ends below.
        local = 0.0;
    }
    const bool endless = s.loops < 0;
    const int loops = std::max(1, s.loops);
    const double duration = s.duration;
    const double total =
        endless ? std::numeric_limits<double>::infinity() : duration * double(loops);
    if (local > total) local = total;
    // A child that has finished is thus not written again on each step of its sequence. An
    // unstarted tween has applied at -1, so even a callback of zero length gets past this once, at
    // local time 0.
    if (local == applied) return;
    const TweenKind kind = s.kind;
    const TweenOps* ops = s.ops;
    if (!(flags & TweenState::Begun)) {
        // rewindChildren leaves Begun set, so a repeated loop starts from the value captured the
        // first time.
        s.flags = flags | TweenState::Begun;
        if (kind == TweenKind::Leaf && ops && ops->capture) ops->capture(r, target);
    }
    // These defaults serve the exact end, where position() would name the loop after the last, and
    // a zero duration, which cannot be divided by. Two yoyo loops end in loop 1 with progress 1,
    // turned into 0: back at the start value.
    int loop = endless ? 0 : loops - 1;
    double progress = 1.0;
    if (duration > 0.0 && local < total) progress = position(local, duration, loop);
    if (s.loopType == LoopType::Yoyo && (loop & 1) != 0) progress = 1.0 - progress;
    // Decided before any call, so no double waits on the stack across them.
    const bool done = local >= total;
    // Stored before the calls below, since a callback may read it through elapsed() or step this
    // same tween again through a completing kill.
    s.applied = local;
    if (kind == TweenKind::Leaf) {
        if (ops && ops->apply) ops->apply(r, target, s.curve(float(progress)));
    } else if (kind == TweenKind::Sequence) {
        sequenceTo(index, loop, progress * duration);
    }
    // The flags are read anew after each call, because a callback may pause or kill this tween and
    // writing back the old copy would undo that. The references stay valid, as depth_ is above
    // zero here and releases wait.
    std::uint16_t now = s.flags;
    if (now & TweenState::Killed) return;
    if (now & TweenState::HasUpdate) {
        r.onUpdate();
        now = s.flags;
        if (now & TweenState::Killed) return;
    }
    if (done) {
        if (!(now & TweenState::Completed)) {
            // Set before the callback, so that a completing kill from inside it does not run
            // onComplete a second time.
            s.flags = now | TweenState::Completed;
            if (r.onComplete) r.onComplete();
        }
    } else if (now & TweenState::Completed) {
        // A child moved back from its end, as in a yoyo sequence, may reach that end again and
        // then completes anew.
        s.flags = now & ~TweenState::Completed;
    }
}

// The common step, spelled out for the compiler: a leaf that began, in the middle of a loop,
// whose target (if any) is alive. Does what stepTo does then and returns true; returns false
// having changed nothing otherwise.
[[gnu::always_inline]] inline bool TweenRunner::moveLeaf(TweenState& s, TweenRecord& r,
                                                         std::uint16_t flags, double delta) {
    constexpr std::uint16_t kMask = TweenState::Fresh | TweenState::Begun;
    if ((flags & kMask) != TweenState::Begun || s.kind != TweenKind::Leaf) return false;
    const double time = s.time + delta;
    const double local = time - double(s.delay);
    const double duration = s.duration;
    const double total = s.loops < 0 ? std::numeric_limits<double>::infinity()
                                     : duration * double(std::max(1, s.loops));
    if (!(local >= 0.0 && local < total) || local == s.applied || !(duration > 0.0)) return false;
    Object* target = nullptr;
    if (flags & TweenState::HasTarget) {
        target = s.target.object();
        if (!target) return false;
    }
    int loop = 0;
    double progress = position(local, duration, loop);
    if (s.loopType == LoopType::Yoyo && (loop & 1) != 0) progress = 1.0 - progress;
    s.time = time;
    s.applied = local;
    const float k = s.curve(float(progress));
    // The float kind's own write (the same blend of its ends), without the call through it.
    if (flags & TweenState::FloatSetter)
        r.setter(r.from.x * (1.0f - k) + r.to.x * k);
    else
        s.ops->apply(r, target, k);
    std::uint16_t now = s.flags;
    if (now & TweenState::Killed) return true;
    if (now & TweenState::HasUpdate) {
        r.onUpdate();
        now = s.flags;
        if (now & TweenState::Killed) return true;
    }
    if (now & TweenState::Completed) s.flags = now & ~TweenState::Completed;
    return true;
}

void TweenRunner::onLateFrame(World& world) {
    const Time& time = world.time();
    ++depth_;
    // A tween made this frame has not lived through the frame's delta, so Fresh holds its first
    // step at time 0. One made by a callback during the previous step carries an older frame
    // number and takes the full delta.
    for (Slot slot : pending_) {
        if (live(slot) && at(slot.index).createdFrame == time.frameCount)
            stateAt(slot.index).set(TweenState::Fresh, true);
        active_.push_back(slot);
    }
    pending_.clear();
    const double scaled = time.frameDelta;
    const double real = time.realFrameDelta;
    const std::size_t n = active_.size();
    // Goes by index and copies the slot, since a callback that creates a tween may make allocate()
    // move the list's storage.
    for (std::size_t i = 0; i < n; ++i) {
        // Every listed slot is inside the pool, so only the state needs checking; a freed
        // slot has moved on to the next generation.
        const Slot slot = active_[i];
        TweenState& s = *slot.state;
        constexpr std::uint16_t kIdle =
            TweenState::Killed | TweenState::Nested | TweenState::Paused;
        const std::uint16_t flags = s.flags;
        if (s.generation != slot.generation || (flags & kIdle)) continue;
        TweenRecord& r = *slot.record;
        if (moveLeaf(s, r, flags, (flags & TweenState::Unscaled) ? real : scaled)) continue;
        if (flags & TweenState::Fresh)
            s.flags = flags & ~TweenState::Fresh;
        else
            s.time += (flags & TweenState::Unscaled) ? real : scaled;
        stepTo(slot.index, s, r, s.time);
        // Retired only after stepTo, so the handle still resolves while onComplete runs. A tween
        // killed by its own callback was retired then and must not be listed twice.
        if (!s.is(TweenState::Killed) && s.is(TweenState::Completed)) retire(slot);
    }
    --depth_;
    flushDead();
    // Only walk the list again when something left the top level.
    if (leftTopLevel_) {
        leftTopLevel_ = false;
        std::erase_if(active_, [this](Slot slot) {
            return !live(slot) || stateAt(slot.index).is(TweenState::Nested);
        });
    }
}

void TweenRunner::sequenceTo(std::uint32_t index, int loop, double pos) {
    TweenRecord& r = at(index);
    const TweenState& s = stateAt(index);
    if (r.seqLoop < 0) {
        r.seqLoop = 0;
        r.seqPos = 0.0;
    }
    // With a length of 2, a step from 1.9 to 2.1 first takes the children to 2. Restart then
    // rewinds them and plays 0 to 0.1; Yoyo plays 2 back to 1.9. Loops that one long step passes
    // over entirely are not played.
    if (loop != r.seqLoop) {
        // Finish the loop that was playing in its direction, then start the new one.
        const bool wasBackward = s.loopType == LoopType::Yoyo && (r.seqLoop & 1) != 0;
        moveChildren(index, r.seqPos, wasBackward ? 0.0 : double(s.duration));
        // Moving the children runs their callbacks, which may have killed this sequence.
        if (s.is(TweenState::Killed)) return;
        if (s.loopType == LoopType::Restart) {
            rewindChildren(index);
            r.seqPos = 0.0;
        } else {
            r.seqPos = (loop & 1) != 0 ? double(s.duration) : 0.0;
        }
        r.seqLoop = loop;
    }
    moveChildren(index, r.seqPos, pos);
    r.seqPos = pos;
}

void TweenRunner::moveChildren(std::uint32_t index, double from, double to) {
    // Children are applied in the direction of travel, so where they overlap the one that
    // comes later in that direction wins.
    const bool forward = to >= from;
    // The links follow the order of placement, not the start times: of two children still moving
    // the same value forwards, the one placed last wins.
    for (std::uint32_t c = forward ? at(index).firstChild : at(index).lastChild; c != 0;) {
        const TweenRecord& child = at(c);
        const std::uint32_t next = forward ? child.nextSibling : child.prevSibling;
        // The child's clock is the parent's position less its start, so at 2 a child starting at
        // 1.5 gets 0.5; it is negative before the start, which stepTo handles.
        if (!stateAt(c).is(TweenState::Killed)) goTo(c, to - double(child.start));
        if (stateAt(index).is(TweenState::Killed)) return;
        c = next;
    }
}

// Prepares the children for another loop. It runs from last to first, so where several write the
// same target, the start value of the one placed first is written last and stays. Values are
// written directly, without onUpdate.
void TweenRunner::rewindChildren(std::uint32_t index) {
    for (std::uint32_t c = at(index).lastChild; c != 0; c = at(c).prevSibling) {
        TweenRecord& child = at(c);
        TweenState& cs = stateAt(c);
        if (cs.is(TweenState::Killed)) continue;
        if (cs.kind == TweenKind::Sequence) {
            rewindChildren(c);
            // Makes sequenceTo begin again at loop 0 and position 0.
            child.seqLoop = -1;
            child.seqPos = 0.0;
        } else if (cs.kind == TweenKind::Leaf && cs.applied >= 0.0) {
            Object* target = cs.is(TweenState::HasTarget) ? cs.target.object() : nullptr;
            if (cs.is(TweenState::HasTarget) && !target) {
                dieQuietly(c);
                continue;
            }
            if (cs.ops && cs.ops->apply) cs.ops->apply(child, target, 0.0f);
        }
        // Back to the unstarted state, so that the next loop plays the child again and runs its
        // onComplete, callbacks placed in the sequence included.
        cs.applied = -1.0;
        cs.set(TweenState::Completed, false);
    }
}

// -------------------------------------------------------------------------------- control

void TweenRunner::kill(TweenId id, bool complete) {
    TweenState* s = state(id);
    if (!s) return;
    const Slot slot = slotOf(id.index);
    if (complete && !s->is(TweenState::Completed)) {
        double end = s->span();
        if (end < 0.0) { // endless: to the end of the loop it is in
            const double d = s->duration;
            const double done = d > 0.0 ? std::floor(std::max(0.0, s->applied) / d) : 0.0;
            end = double(s->delay) + d * (done + 1.0);
        }
        // Holds back releases while the callbacks of this jump run, as s is still used after it.
        ++depth_;
        goTo(id.index, end);
        // goTo leaves an endless tween uncompleted, having no total to reach. It also returns
        // early when called from onUpdate of the last step, where the end is already applied but
        // not yet marked. Both are completed here.
        if (!s->is(TweenState::Killed) && !s->is(TweenState::Completed)) {
            s->set(TweenState::Completed, true);
            if (TweenRecord& r = at(id.index); r.onComplete) r.onComplete();
        }
        --depth_;
    }
    // A callback above may have killed this tween already; it then waits in dead_ with others
    // ended meanwhile, and the outermost call releases them.
    if (!s->is(TweenState::Killed)) retire(slot);
    if (depth_ == 0) flushDead();
}

int TweenRunner::killTweensOf(const Object& target, bool complete) {
    int n = 0;
    auto sweep = [&](std::vector<Slot>& list) {
        // Completion callbacks may start tweens, so walk by index over the original size.
        const std::size_t size = list.size();
        for (std::size_t i = 0; i < size; ++i) {
            const Slot slot = list[i];
            if (!live(slot)) continue;
            const TweenState& s = stateAt(slot.index);
            // Nested tweens are left to their sequence and do not count.
            if (s.is(TweenState::Nested) || !s.is(TweenState::HasTarget) ||
                s.target.id() != target.id())
                continue;
            kill({serial_, slot.index, slot.generation}, complete);
            ++n;
        }
    };
    sweep(active_);
    sweep(pending_);
    return n;
}

bool TweenRunner::place(TweenId sequence, TweenId child, Placement placement, float at_) {
    TweenState* s = state(sequence);
    TweenState* c = state(child);
    if (!s || s->kind != TweenKind::Sequence) {
        Log::error("tween sequence: adding to a sequence that has ended or is not a sequence");
        return false;
    }
    if (!c) {
        Log::error("tween sequence: the tween to add has ended or was killed");
        return false;
    }
    // The length of the sequence and the start of the child must be settled before either plays.
    if (s->is(TweenState::Begun) || c->is(TweenState::Begun)) {
        Log::error("tween sequence: tweens can only be added before either has started");
        return false;
    }
    if (c->is(TweenState::Nested)) {
        Log::error("tween sequence: the tween to add is already inside a sequence");
        return false;
    }
    // Climbs from the sequence through its parents, so neither the sequence itself nor one that
    // holds it can be added. A cycle would make stepping and releasing recurse without end.
    for (std::uint32_t p = sequence.index; p != 0; p = at(p).parent) {
        if (p == child.index) {
            Log::error("tween sequence: a sequence cannot contain itself");
            return false;
        }
    }
    if (c->loops < 0) {
        Log::warn("tween sequence: an endless tween inside a sequence plays one loop");
        c->loops = 1;
    }
    TweenRecord& sr = at(sequence.index);
    TweenRecord& cr = at(child.index);
    float start = 0.0f;
    switch (placement) {
    case Placement::Append:
        start = s->duration;
        break;
    case Placement::Join:
        start = sr.lastInsert;
        break;
    case Placement::Insert:
        start = std::isfinite(at_) ? std::max(0.0f, at_) : 0.0f;
        break;
    }
    // The child may still be listed in active_ or pending_. Nested makes onLateFrame pass over it,
    // and leftTopLevel_ has it dropped from the list afterwards.
    c->set(TweenState::Nested, true);
    cr.parent = sequence.index;
    leftTopLevel_ = true;
    cr.start = start;
    cr.prevSibling = sr.lastChild;
    cr.nextSibling = 0;
    if (sr.lastChild != 0)
        at(sr.lastChild).nextSibling = child.index;
    else
        sr.firstChild = child.index;
    sr.lastChild = child.index;
    sr.lastInsert = start;
    // Append 1 second, then join a tween of 1 second with a delay of 0.5: it starts at 0 with a
    // span of 1.5, so the length becomes 1.5 and the next append starts there. A shorter child
    // leaves the length unchanged.
    s->duration = std::max(s->duration, start + float(c->span()));
    return true;
}

void TweenRunner::appendInterval(TweenId sequence, float seconds) {
    TweenState* s = state(sequence);
    if (!s || s->kind != TweenKind::Sequence || s->is(TweenState::Begun)) {
        Log::error("tween sequence: an interval can only be added before the sequence starts");
        return;
    }
    // A later join starts with the interval, not after it: after 1 second of tweens and an
    // interval of 0.5, join starts at 1 and append at 1.5.
    at(sequence.index).lastInsert = s->duration;
    if (std::isfinite(seconds)) s->duration += std::max(0.0f, seconds);
}

void TweenRunner::insertCallback(TweenId sequence, float at_, std::function<void()> fn,
                                 bool append) {
    TweenState* s = state(sequence);
    // Checked before create(), because place() would otherwise refuse and leave behind a slot that
    // no list holds.
    if (!s || s->kind != TweenKind::Sequence || s->is(TweenState::Begun)) {
        Log::error("tween sequence: a callback can only be added before the sequence starts");
        return;
    }
    // The callback is a tween of zero length with fn as its onComplete, so stepTo runs it when the
    // sequence reaches its start. place() links it, and it is released along with the sequence.
    const TweenId id = create(TweenKind::Callback, nullptr, nullptr, 0.0f);
    pending_.pop_back(); // lives inside the sequence, never at the top level
    at(id.index).onComplete = std::move(fn);
    place(sequence, id, append ? Placement::Append : Placement::Insert, at_);
}

} // namespace platform
