#pragma once

#include "platform/core/Ease.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace platform {

class Object;
struct TweenRecord;

// How loops repeat: from the start each time, or back and forth.
enum class LoopType : std::uint8_t { Restart, Yoyo };
std::span<const std::string_view> enumNames(LoopType);

// Which frame of reference a tween's axis or position lives in.
enum class Space : std::uint8_t { World, Local };

// Names one pooled tween record of one runner; stale once the record is reused.
struct TweenId {
    std::uint32_t runner = 0; // serial of the runner, 0 = none
    std::uint32_t index = 0;  // slot in its pool, 0 = none
    std::uint32_t generation = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

// How one kind of tween reads and writes its target. One static instance per kind, so a
// tween carries a pointer, not a closure.
struct TweenOps {
    // Called once when the tween begins (after its delay): reads the start value.
    void (*capture)(TweenRecord&, Object* target);
    // Writes the value for eased progress k (0 start, 1 end; may overshoot).
    void (*apply)(TweenRecord&, Object* target, float k);
};

enum class TweenKind : std::uint8_t { Free, Leaf, Sequence, Callback };

// What a step reads and writes of every running tween, kept apart from the callbacks,
// getters and sequence links so the runner streams through one cache line a tween. Held in a
// dense array parallel to the records, by pool index.
struct alignas(64) TweenState {
    using Kind = TweenKind;

    double time = 0.0;     // seconds since it was started, delay included (top level only)
    double applied = -1.0; // local time last applied; -1 before the start
    float duration = 0.0f; // one loop; for a sequence, the span of its children
    float delay = 0.0f;    // seconds of its clock before it begins
    int loops = 1;         // -1: endless
    std::uint32_t generation = 1;
    const TweenOps* ops = nullptr;
    EaseCurve curve = easeCurve(kDefaultEase);
    // What it animates; a destroyed target ends the tween without callbacks.
    RefBase target;
    Kind kind = Kind::Free;
    LoopType loopType = LoopType::Restart;
    enum Flag : std::uint16_t {
        HasTarget = 1 << 0,
        Begun = 1 << 1, // start value captured
        Completed = 1 << 2,
        Paused = 1 << 3,
        Killed = 1 << 4,
        Unscaled = 1 << 5,    // real clock instead of the game clock
        HasUpdate = 1 << 6,   // onUpdate is set: the step need not look at it
        Nested = 1 << 7,      // inside a sequence: its parent steps it
        Fresh = 1 << 8,       // started this frame before the step: nothing elapsed yet
        FloatSetter = 1 << 9, // a float tween with a setter: the step calls it directly
    };
    std::uint16_t flags = 0;

    bool is(Flag f) const { return (flags & f) != 0; }
    void set(Flag f, bool on) { flags = on ? std::uint16_t(flags | f) : std::uint16_t(flags & ~f); }

    // Seconds from its start to its end, delay included; negative when endless.
    double span() const {
        return loops < 0 ? -1.0 : double(delay) + double(duration) * double(loops < 1 ? 1 : loops);
    }
};

// The rest of one pooled tween or sequence: what a kind reads and writes of its target, the
// callbacks and the sequence tree. Owned by the TweenRunner; handles name it by TweenId. The
// first cache line holds all a float or vector tween's step reads here.
struct alignas(64) TweenRecord {
    using Kind = TweenKind;

    std::function<void(float)> setter;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};

    std::function<float()> getter;
    glm::quat qFrom{1, 0, 0, 0};
    glm::quat qTo{1, 0, 0, 0};
    int axis = 0;

    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::uint64_t createdFrame = 0;

    // Sequence tree, by pool index (0 = none).
    std::uint32_t parent = 0; // sequence holding it
    std::uint32_t firstChild = 0;
    std::uint32_t lastChild = 0;
    std::uint32_t nextSibling = 0;
    std::uint32_t prevSibling = 0;
    float start = 0.0f;      // position inside the parent sequence
    float lastInsert = 0.0f; // sequence: where the last added child starts (join uses it)
    int seqLoop = -1;        // sequence: loop last applied
    double seqPos = 0.0;     // sequence: position last applied within that loop
};

} // namespace platform
