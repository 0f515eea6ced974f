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

TweenRecord* TweenRunner::record(TweenId id) {
    if (id.runner != serial_ || id.index == 0 || id.index >= poolCapacity()) return nullptr;
    TweenRecord& r = at(id.index);
    if (r.generation != id.generation || r.kind == TweenRecord::Kind::Free || r.killed)
        return nullptr;
    return &r;
}

// ----------------------------------------------------------------------------------- pool

std::uint32_t TweenRunner::allocate() {
    if (free_.empty()) {
        const auto base = static_cast<std::uint32_t>(poolCapacity());
        chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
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
    TweenRecord& r = at(index);
    if (r.kind == TweenRecord::Kind::Free) return;
    for (std::uint32_t c = r.firstChild; c != 0;) {
        const std::uint32_t next = at(c).nextSibling;
        release(c);
        c = next;
    }
    const std::uint32_t generation = r.generation + 1;
    r = TweenRecord{};
    r.generation = generation == 0 ? 1 : generation;
    free_.push_back(index);
}

void TweenRunner::retire(TweenId id) {
    TweenRecord& r = at(id.index);
    r.killed = true;
    if (r.parent != 0) return; // children go with their sequence
    leftTopLevel_ = true;
    if (depth_ > 0)
        dead_.push_back(id);
    else
        release(id.index);
}

void TweenRunner::dieQuietly(std::uint32_t index) {
    TweenRecord& r = at(index);
    r.setOnUpdate(nullptr);
    r.onComplete = nullptr;
    retire(idOf(index));
}

void TweenRunner::flushDead() {
    for (TweenId id : dead_) {
        TweenRecord& r = at(id.index);
        if (r.generation == id.generation) release(id.index);
    }
    dead_.clear();
}

TweenId TweenRunner::create(TweenRecord::Kind kind, const Object* target, const TweenOps* ops,
                            float duration) {
    const std::uint32_t index = allocate();
    TweenRecord& r = at(index);
    r.kind = kind;
    r.hasTarget = target != nullptr;
    r.target = target ? RefBase(target->id()) : RefBase();
    r.ops = ops;
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    r.createdFrame = world_.time().frameCount;
    const TweenId id = idOf(index);
    pending_.push_back(id);
    return id;
}

std::size_t TweenRunner::activeCount() const {
    auto live = [this](TweenId id) {
        const TweenRecord& r = chunks_[id.index / kChunk][id.index % kChunk];
        return r.generation == id.generation && r.kind != TweenRecord::Kind::Free && !r.killed &&
               r.parent == 0;
    };
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), live) +
                                    std::count_if(pending_.begin(), pending_.end(), live));
}

// --------------------------------------------------------------------------------- stepping

void TweenRunner::onLateFrame(World& world) {
    const Time& time = world.time();
    ++depth_;
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    const std::size_t n = active_.size();
    // Records are big and a step reads two cache lines of each: ask for them a few tweens
    // ahead, so the memory latency overlaps the work.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(&at(active_[i + kAhead].index));
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        // Every listed id is this runner's and inside the pool, so only the record's own
        // state needs checking.
        const TweenId id = active_[i];
        TweenRecord* r = &at(id.index);
        if (r->generation != id.generation || r->kind == TweenRecord::Kind::Free || r->killed ||
            r->parent != 0 || r->paused)
            continue;
        if (r->createdFrame != time.frameCount)
            r->time += r->unscaled ? time.realFrameDelta : time.frameDelta;
        goTo(id.index, r->time);
        if (!r->killed && r->completed) retire(id);
    }
    --depth_;
    flushDead();
    // Only walk the list again when something left the top level.
    if (leftTopLevel_) {
        leftTopLevel_ = false;
        std::erase_if(active_, [this](TweenId id) {
            const TweenRecord* r = record(id);
            return !r || r->parent != 0;
        });
    }
}

void TweenRunner::goTo(std::uint32_t index, double time) {
    TweenRecord& r = at(index);
    if (r.killed) return;
    Object* target = nullptr;
    if (r.hasTarget) {
        target = r.target.object();
        if (!target) {
            dieQuietly(index);
            return;
        }
    }
    double local = time - double(r.delay);
    if (local < 0.0) {
        if (r.applied < 0.0) return; // its start is not reached yet
        local = 0.0;
    }
    const bool endless = r.loops < 0;
    const int loops = std::max(1, r.loops);
    const double duration = r.duration;
    const double total =
        endless ? std::numeric_limits<double>::infinity() : duration * double(loops);
    if (local > total) local = total;
    if (local == r.applied) return;
    if (!r.begun) {
        r.begun = true;
        if (r.kind == TweenRecord::Kind::Leaf && r.ops && r.ops->capture) r.ops->capture(r, target);
    }
    int loop = endless ? 0 : loops - 1;
    double frac = 1.0;
    if (duration > 0.0 && local < total) {
        // local and duration are positive here, so truncation is the floor, without a call
        // into the maths library.
        const double q = local / duration;
        const double whole = q < 1e15 ? double(std::int64_t(q)) : std::floor(q);
        loop = whole > 1e9 ? 1000000000 : int(whole);
        frac = (local - whole * duration) / duration;
    }
    const bool backward = r.loopType == LoopType::Yoyo && (loop & 1) != 0;
    const double progress = backward ? 1.0 - frac : frac;
    r.applied = local;
    if (r.kind == TweenRecord::Kind::Leaf) {
        if (r.ops && r.ops->apply) r.ops->apply(r, target, applyEase(r.ease, float(progress)));
    } else if (r.kind == TweenRecord::Kind::Sequence) {
        sequenceTo(index, loop, progress * duration);
    }
    if (r.killed) return;
    if (r.hasUpdate) r.onUpdate();
    if (r.killed) return;
    const bool done = local >= total;
    if (done && !r.completed) {
        r.completed = true;
        if (r.onComplete) r.onComplete();
    } else if (!done) {
        r.completed = false;
    }
}

void TweenRunner::sequenceTo(std::uint32_t index, int loop, double pos) {
    TweenRecord& s = at(index);
    if (s.seqLoop < 0) {
        s.seqLoop = 0;
        s.seqPos = 0.0;
    }
    if (loop != s.seqLoop) {
        // Finish the loop that was playing in its direction, then start the new one.
        const bool wasBackward = s.loopType == LoopType::Yoyo && (s.seqLoop & 1) != 0;
        moveChildren(index, s.seqPos, wasBackward ? 0.0 : double(s.duration));
        if (s.killed) return;
        if (s.loopType == LoopType::Restart) {
            rewindChildren(index);
            s.seqPos = 0.0;
        } else {
            s.seqPos = (loop & 1) != 0 ? double(s.duration) : 0.0;
        }
        s.seqLoop = loop;
    }
    moveChildren(index, s.seqPos, pos);
    s.seqPos = pos;
}

void TweenRunner::moveChildren(std::uint32_t index, double from, double to) {
    // Children are applied in the direction of travel, so where they overlap the one that
    // comes later in that direction wins.
    const bool forward = to >= from;
    for (std::uint32_t c = forward ? at(index).firstChild : at(index).lastChild; c != 0;) {
        TweenRecord& child = at(c);
        const std::uint32_t next = forward ? child.nextSibling : child.prevSibling;
        if (!child.killed) goTo(c, to - double(child.start));
        if (at(index).killed) return;
        c = next;
    }
}

void TweenRunner::rewindChildren(std::uint32_t index) {
    for (std::uint32_t c = at(index).lastChild; c != 0; c = at(c).prevSibling) {
        TweenRecord& child = at(c);
        if (child.killed) continue;
        if (child.kind == TweenRecord::Kind::Sequence) {
            rewindChildren(c);
            child.seqLoop = -1;
            child.seqPos = 0.0;
        } else if (child.kind == TweenRecord::Kind::Leaf && child.applied >= 0.0) {
            Object* target = child.hasTarget ? child.target.object() : nullptr;
            if (child.hasTarget && !target) {
                dieQuietly(c);
                continue;
            }
            if (child.ops && child.ops->apply) child.ops->apply(child, target, 0.0f);
        }
        child.applied = -1.0;
        child.completed = false;
    }
}

// -------------------------------------------------------------------------------- control

void TweenRunner::kill(TweenId id, bool complete) {
    TweenRecord* r = record(id);
    if (!r) return;
    if (complete && !r->completed) {
        double end = r->span();
        if (end < 0.0) { // endless: to the end of the loop it is in
            const double d = r->duration;
            const double done = d > 0.0 ? std::floor(std::max(0.0, r->applied) / d) : 0.0;
            end = double(r->delay) + d * (done + 1.0);
        }
        ++depth_;
        goTo(id.index, end);
        if (!r->killed && !r->completed) {
            r->completed = true;
            if (r->onComplete) r->onComplete();
        }
        --depth_;
    }
    if (!r->killed) retire(id);
    if (depth_ == 0) flushDead();
}

int TweenRunner::killTweensOf(const Object& target, bool complete) {
    int n = 0;
    auto sweep = [&](std::vector<TweenId>& list) {
        // Completion callbacks may start tweens, so walk by index over the original size.
        const std::size_t size = list.size();
        for (std::size_t i = 0; i < size; ++i) {
            const TweenId id = list[i];
            const TweenRecord* r = record(id);
            if (!r || r->parent != 0 || !r->hasTarget || r->target.id() != target.id()) continue;
            kill(id, complete);
            ++n;
        }
    };
    sweep(active_);
    sweep(pending_);
    return n;
}

bool TweenRunner::place(TweenId sequence, TweenId child, Placement placement, float at_) {
    TweenRecord* s = record(sequence);
    TweenRecord* c = record(child);
    if (!s || s->kind != TweenRecord::Kind::Sequence) {
        Log::error("tween sequence: adding to a sequence that has ended or is not a sequence");
        return false;
    }
    if (!c) {
        Log::error("tween sequence: the tween to add has ended or was killed");
        return false;
    }
    if (s->begun || c->begun) {
        Log::error("tween sequence: tweens can only be added before either has started");
        return false;
    }
    if (c->parent != 0) {
        Log::error("tween sequence: the tween to add is already inside a sequence");
        return false;
    }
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
    float start = 0.0f;
    switch (placement) {
    case Placement::Append:
        start = s->duration;
        break;
    case Placement::Join:
        start = s->lastInsert;
        break;
    case Placement::Insert:
        start = std::isfinite(at_) ? std::max(0.0f, at_) : 0.0f;
        break;
    }
    c->parent = sequence.index;
    leftTopLevel_ = true;
    c->start = start;
    c->prevSibling = s->lastChild;
    c->nextSibling = 0;
    if (s->lastChild != 0)
        at(s->lastChild).nextSibling = child.index;
    else
        s->firstChild = child.index;
    s->lastChild = child.index;
    s->lastInsert = start;
    s->duration = std::max(s->duration, start + float(c->span()));
    return true;
}

void TweenRunner::appendInterval(TweenId sequence, float seconds) {
    TweenRecord* s = record(sequence);
    if (!s || s->kind != TweenRecord::Kind::Sequence || s->begun) {
        Log::error("tween sequence: an interval can only be added before the sequence starts");
        return;
    }
    s->lastInsert = s->duration;
    if (std::isfinite(seconds)) s->duration += std::max(0.0f, seconds);
}

void TweenRunner::insertCallback(TweenId sequence, float at_, std::function<void()> fn,
                                 bool append) {
    TweenRecord* s = record(sequence);
    if (!s || s->kind != TweenRecord::Kind::Sequence || s->begun) {
        Log::error("tween sequence: a callback can only be added before the sequence starts");
        return;
    }
    const TweenId id = create(TweenRecord::Kind::Callback, nullptr, nullptr, 0.0f);
    pending_.pop_back(); // lives inside the sequence, never at the top level
    at(id.index).onComplete = std::move(fn);
    place(sequence, id, append ? Placement::Append : Placement::Insert, at_);
}

} // namespace platform
