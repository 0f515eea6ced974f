/*
 * Turns touch and key events into a per-frame picture of touches, keys and axes. The touch calls
 * and setKey only append to a queue. onFrameStart clears last frame's changes, polls the source,
 * then passes each event to apply, which either consumes it or leaves it to wait for the next
 * frame. Axis values are eased last, from the keys held after those events. Pointers to touches
 * point into a vector that changes every frame, so they must not be kept.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"
#include "platform/input/InputSource.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

// Static, because the returned span only points at the array.
std::span<const std::string_view> enumNames(TouchPhase) {
    static constexpr std::array<std::string_view, 5> names = {"Began", "Moved", "Stationary",
                                                              "Ended", "Cancelled"};
    return names;
}

Input::Input(World& world) : world_(world) {
    setAxis("Horizontal", {Key::Left, Key::A}, {Key::Right, Key::D});
    setAxis("Vertical", {Key::Down, Key::S}, {Key::Up, Key::W});
    queued_.reserve(32);
    waiting_.reserve(32);
    scratch_.reserve(32);
    touches_.reserve(10);
    changedFingers_.reserve(10);
}

// Defined here because the header only forward-declares InputSource, and unique_ptr needs the
// complete type to delete it.
Input::~Input() = default;

void Input::setSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }

void Input::touchDown(int id, glm::vec2 p) { queued_.push_back({EventKind::Down, id, p}); }
void Input::touchMove(int id, glm::vec2 p) { queued_.push_back({EventKind::Move, id, p}); }
void Input::touchUp(int id, glm::vec2 p) { queued_.push_back({EventKind::Up, id, p}); }
void Input::touchCancel(int id) { queued_.push_back({EventKind::Cancel, id, {}}); }

void Input::setKey(Key key, bool down) {
    // Count is one past the end of the key arrays. None must never become held, since unknown key
    // names resolve to it and have to read as up.
    if (key == Key::None || key == Key::Count) return;
    Event e{EventKind::Key};
    e.key = key;
    e.down = down;
    queued_.push_back(e);
}

Touch* Input::find(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

const Touch* Input::findTouch(int id) const {
    for (const Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool Input::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

void Input::onFrameStart(World& world) {
    // Last frame's ended touches leave; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    pressed_.fill(false);
    released_.fill(false);
    changedKeys_.fill(false);
    changedFingers_.clear();

    // Polled before the queues are merged, so events the source feeds in now are applied in this
    // same frame.
    if (source_) source_->poll(world, *this);

    // Events that waited a frame go first, in order, then the new ones.
    scratch_.clear();
    scratch_.insert(scratch_.end(), waiting_.begin(), waiting_.end());
    scratch_.insert(scratch_.end(), queued_.begin(), queued_.end());
    waiting_.clear();
    queued_.clear();
    UiSystem* ui = world.findService<UiSystem>();
    // The loop runs over a separate list because it refills waiting_ as it goes, and an event
    // queued by a UI handler goes to queued_ and runs next frame.
    for (const Event& e : scratch_) {
        if (!apply(e)) {
            waiting_.push_back(e);
            continue;
        }
        if (!ui) continue;
        switch (e.kind) {
        case EventKind::Down:
            ui->pointerDown(e.finger, e.position);
            break;
        case EventKind::Move:
            ui->pointerMove(e.finger, e.position);
            break;
        case EventKind::Up:
            ui->pointerUp(e.finger, e.position);
            break;
        case EventKind::Cancel:
            ui->pointerCancel(e.finger);
            break;
        case EventKind::Key:
            break;
        }
    }
    scratch_.clear();

    const float dt = world.time().realFrameDelta;
    // With dt 0.1 a held key takes an axis from 0 through 0.3, 0.6 and 0.9 to 1, where min stops
    // the overshoot. If the value is 0.6 and the target turns to -1, it snaps to 0 and ends the
    // same frame at -0.3.
    for (Axis& a : axes_) {
        const float target = raw(a);
        constexpr float kRate = 3.0f;
        if (target != 0.0f && a.value != 0.0f && (target > 0.0f) != (a.value > 0.0f))
            a.value = 0.0f; // snap through zero when the direction flips
        if (a.value < target)
            a.value = std::min(target, a.value + kRate * dt);
        else if (a.value > target)
            a.value = std::max(target, a.value - kRate * dt);
    }
}

bool Input::apply(const Event& e) {
    if (e.kind == EventKind::Key) {
        const std::size_t k = index(e.key);
        // Must come before the no-change test. For press, release, press in one frame, the release
        // waits and so must the second press; tested the other way round, that press would be
        // dropped as no change and the key would end up released.
        if (changedKeys_[k]) return false;
        if (held_[k] == e.down) return true; // no change
        changedKeys_[k] = true;
        held_[k] = e.down;
        (e.down ? pressed_ : released_)[k] = true;
        return true;
    }
    // Once a finger has changed, all its later events wait, which keeps them in order. A down, up
    // and down queued together take three frames; by the third the ended touch has been erased, so
    // the last down starts a new touch.
    if (std::find(changedFingers_.begin(), changedFingers_.end(), e.finger) !=
        changedFingers_.end())
        return false;
    Touch* t = find(e.finger);
    switch (e.kind) {
    case EventKind::Down: {
        if (t) { // already down: a move
            t->deltaPosition = e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Moved;
            break;
        }
        const double now = world_.time().realTime;
        // A negative lastTapTime_ means no tap yet. Each tap is compared with the one just before
        // it, whatever the finger, so downs at 0, 0.25 and 0.5 seconds on one spot count 1, 2 and
        // 3.
        const bool again = lastTapTime_ >= 0.0 && now - lastTapTime_ <= kTapSeconds &&
                           glm::length(e.position - lastTapPosition_) <= kTapPixels;
        lastTapCount_ = again ? lastTapCount_ + 1 : 1;
        lastTapTime_ = now;
        lastTapPosition_ = e.position;
        Touch nt;
        nt.fingerId = e.finger;
        nt.position = e.position;
        nt.phase = TouchPhase::Began;
        nt.tapCount = lastTapCount_;
        touches_.push_back(nt);
        break;
    }
    case EventKind::Move:
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return true;
        t->deltaPosition = e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Moved;
        break;
    case EventKind::Up:
        // Without a touch the event is consumed but the finger is not marked, so a down queued
        // behind it can still apply this frame.
        if (!t) return true;
        t->deltaPosition = e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Ended;
        break;
    // A cancel event carries no position, so the touch keeps its last one.
    case EventKind::Cancel:
        if (!t) return true;
        t->phase = TouchPhase::Cancelled;
        break;
    case EventKind::Key:
        break;
    }
    changedFingers_.push_back(e.finger);
    return true;
}

// Keys on one side count once and opposite sides cancel: Left with A gives -1, and adding D gives
// 0.
float Input::raw(const Axis& a) const {
    float v = 0.0f;
    for (Key k : a.negative)
        if (held_[index(k)]) {
            v -= 1.0f;
            break;
        }
    for (Key k : a.positive)
        if (held_[index(k)]) {
            v += 1.0f;
            break;
        }
    return v;
}

const Input::Axis* Input::findAxis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

float Input::getAxis(std::string_view name) const {
    const Axis* a = findAxis(name);
    return a ? a->value : 0.0f;
}

float Input::getAxisRaw(std::string_view name) const {
    const Axis* a = findAxis(name);
    return a ? raw(*a) : 0.0f;
}

// Rebinding an existing axis keeps its value, which then eases from where it stands towards the
// new keys' target.
void Input::setAxis(std::string name, std::vector<Key> negative, std::vector<Key> positive) {
    for (Axis& a : axes_)
        if (a.name == name) {
            a.negative = std::move(negative);
            a.positive = std::move(positive);
            return;
        }
    axes_.push_back({std::move(name), std::move(negative), std::move(positive), 0.0f});
}

} // namespace platform
