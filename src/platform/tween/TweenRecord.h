#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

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

// One pooled tween or sequence. Owned by the TweenRunner; handles name it by TweenId.
// Laid out by use: a step reads the first cache line of every running tween and a value tween
// the second; what begins, ends or rewinds a tween comes after.
struct alignas(64) TweenRecord {
    enum class Kind : std::uint8_t { Free, Leaf, Sequence, Callback };

    std::uint32_t generation = 1;
    Kind kind = Kind::Free;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool hasTarget : 1 = false;
    bool begun : 1 = false; // start value captured
    bool completed : 1 = false;
    bool paused : 1 = false;
    bool killed : 1 = false;
    bool unscaled : 1 = false;  // real clock instead of the game clock
    bool hasUpdate : 1 = false; // onUpdate is set: the step need not look at it
    int loops = 1;              // -1: endless
    float duration = 0.0f;      // one loop; for a sequence, the span of its children
    float delay = 0.0f;         // seconds of its clock before it begins
    std::uint32_t parent = 0;   // sequence holding it, by pool index (0 = none)
    double time = 0.0;          // seconds since it was started, delay included (top level only)
    double applied = -1.0;      // local time last applied; -1 before the start
    const TweenOps* ops = nullptr;
    std::uint64_t createdFrame = 0;
    // What it animates; a destroyed target ends the tween without callbacks.
    RefBase target;

    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    std::function<void(float)> setter;

    std::function<float()> getter;
    glm::quat qFrom{1, 0, 0, 0};
    glm::quat qTo{1, 0, 0, 0};
    int axis = 0;

    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    void setOnUpdate(std::function<void()> fn) {
        onUpdate = std::move(fn);
        hasUpdate = static_cast<bool>(onUpdate);
    }

    // Sequence tree, by pool index (0 = none).
    std::uint32_t firstChild = 0;
    std::uint32_t lastChild = 0;
    std::uint32_t nextSibling = 0;
    std::uint32_t prevSibling = 0;
    float start = 0.0f;      // position inside the parent sequence
    float lastInsert = 0.0f; // sequence: where the last added child starts (join uses it)
    int seqLoop = -1;        // sequence: loop last applied
    double seqPos = 0.0;     // sequence: position last applied within that loop

    // Seconds from its start to its end, delay included; negative when endless.
    double span() const {
        return loops < 0 ? -1.0 : double(delay) + double(duration) * double(loops < 1 ? 1 : loops);
    }
};

} // namespace platform
