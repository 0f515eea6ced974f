#pragma once

#include "platform/core/System.h"
#include "platform/tween/TweenRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Object;
class World;

// The engine service that owns every tween of one world and steps them after the late step
// (game clock: frameDelta, real clock: realFrameDelta). Records come from a pool that only
// grows, so starting a tween allocates nothing once the pool is warm.
//
// Timing: a tween's clock starts when it is created. A tween created during a frame, before
// the runner steps, takes its first step that frame with no elapsed time (it captures its start
// value and applies it). A tween created from a tween callback joins on the next step.
class TweenRunner : public System {
public:
    explicit TweenRunner(World& world);
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void onLateFrame(World& world) override;

    World& world() const { return world_; }

    // The record and the step state a live id names; null once the tween ended or was
    // killed, or when its world is gone.
    static TweenRecord* resolve(TweenId id);
    static TweenState* resolveState(TweenId id);
    // The live runner an id belongs to, or null.
    static TweenRunner* runnerOf(TweenId id);
    TweenRecord* record(TweenId id);
    TweenState* state(TweenId id);

    // A new top-level record; target null for tweens owned by nobody.
    TweenId create(TweenKind kind, const Object* target, const TweenOps* ops, float duration);

    // Ends a tween (and, for a sequence, its children). With complete, it first jumps to its
    // end and runs its completion callback. Inside a sequence, only the child stops.
    void kill(TweenId id, bool complete);
    // Kills the top-level tweens whose target is this object; returns how many.
    int killTweensOf(const Object& target, bool complete);

    enum class Placement { Append, Join, Insert };
    // Adds a tween that has not begun to a sequence that has not begun. False (logged) when
    // either is not in that state or the child would contain the sequence.
    bool place(TweenId sequence, TweenId child, Placement placement, float at = 0.0f);
    void appendInterval(TweenId sequence, float seconds);
    void insertCallback(TweenId sequence, float at, std::function<void()> fn, bool append);

    // Top-level tweens and sequences alive, started or waiting for their first step.
    std::size_t activeCount() const;
    std::size_t poolCapacity() const { return chunks_.size() * kChunk; }

private:
    static constexpr std::uint32_t kChunk = 512;

    // One pool slot in a list, the runner being known. Carries where its state and record
    // live (chunks never move), so the step finds them without going through the chunks.
    struct Slot {
        std::uint32_t index;
        std::uint32_t generation;
        TweenState* state;
        TweenRecord* record;
    };
    // Step states first, dense, then the records they belong to.
    struct Chunk {
        TweenState state[kChunk];
        TweenRecord record[kChunk];
    };

    TweenRecord& at(std::uint32_t index) { return chunks_[index / kChunk]->record[index % kChunk]; }
    TweenState& stateAt(std::uint32_t index) {
        return chunks_[index / kChunk]->state[index % kChunk];
    }
    const TweenState& stateAt(std::uint32_t index) const {
        return chunks_[index / kChunk]->state[index % kChunk];
    }
    bool live(Slot slot) const;
    std::uint32_t allocate();
    void release(std::uint32_t index);
    void retire(Slot slot);
    void dieQuietly(std::uint32_t index);
    void goTo(std::uint32_t index, double time);
    void stepTo(std::uint32_t index, TweenState& s, TweenRecord& r, double time);
    bool moveLeaf(TweenState& s, TweenRecord& r, std::uint16_t flags, double delta);
    void sequenceTo(std::uint32_t index, int loop, double pos);
    void moveChildren(std::uint32_t index, double from, double to);
    void rewindChildren(std::uint32_t index);
    void flushDead();
    Slot slotOf(std::uint32_t index) {
        Chunk& chunk = *chunks_[index / kChunk];
        TweenState& s = chunk.state[index % kChunk];
        return {index, s.generation, &s, &chunk.record[index % kChunk]};
    }

    World& world_;
    std::uint32_t serial_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::vector<Slot> active_;  // top level, stepped
    std::vector<Slot> pending_; // top level, created since the last step began
    std::vector<Slot> dead_;    // released once no callback can be running
    int depth_ = 0;             // > 0 while callbacks may run
    bool leftTopLevel_ = false; // a top-level entry ended or moved into a sequence
};

} // namespace platform
