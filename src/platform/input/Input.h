#pragma once

#include "platform/core/System.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class InputSource;
class World;

// The input state of one world for the current frame: touches, keys and named axes. At the
// start of every frame it polls its source, then applies the events queued since the last
// frame: each finger and each key changes at most once per frame (later events wait a frame,
// so a press and release in one go are both seen). Applied touches also drive the UI's
// pointer events when the world has a UiSystem.
class Input : public System {
public:
    explicit Input(World& world);
    ~Input() override;

    // Before the UI and everything else.
    int order() const override { return -200; }
    void onFrameStart(World&) override;

    void setSource(std::unique_ptr<InputSource> source);
    InputSource* source() const { return source_.get(); }

    // Events, in screen pixels (origin lower left, y up).
    void touchDown(int fingerId, glm::vec2 position);
    void touchMove(int fingerId, glm::vec2 position);
    void touchUp(int fingerId, glm::vec2 position);
    void touchCancel(int fingerId);
    void setKey(Key key, bool down);

    // Touches of this frame, in the order their fingers went down (ended and cancelled ones
    // stay for the frame they ended in).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* findTouch(int fingerId) const;

    // Held now; went down this frame; went up this frame.
    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return pressed_[index(key)]; }
    bool getKeyUp(Key key) const { return released_[index(key)]; }
    // By name, as in session files; unknown names read as not held.
    bool getKey(std::string_view name) const { return getKey(keyFromName(name)); }
    bool getKeyDown(std::string_view name) const { return getKeyDown(keyFromName(name)); }
    bool getKeyUp(std::string_view name) const { return getKeyUp(keyFromName(name)); }
    bool anyKey() const;

    // Named axes in -1..1: "Horizontal" (left/a negative, right/d positive) and "Vertical"
    // (down/s negative, up/w positive). The raw value jumps; the plain one moves towards it
    // at 3 units a real second and snaps to 0 when the direction flips. Unknown names read 0.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    // Binds (or rebinds) a named axis.
    void setAxis(std::string name, std::vector<Key> negative, std::vector<Key> positive);

    // Seconds within which, and pixels within which, a new touch counts as another tap.
    static constexpr float kTapSeconds = 0.3f;
    static constexpr float kTapPixels = 40.0f;

private:
    enum class EventKind { Down, Move, Up, Cancel, Key };
    struct Event {
        EventKind kind;
        int finger = 0;
        glm::vec2 position{0.0f};
        Key key = Key::None;
        bool down = false;
    };
    struct Axis {
        std::string name;
        std::vector<Key> negative;
        std::vector<Key> positive;
        float value = 0.0f;
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    Touch* find(int fingerId);
    // False when the finger or key already changed this frame.
    bool apply(const Event& e);
    float raw(const Axis& a) const;
    const Axis* findAxis(std::string_view name) const;

    World& world_;
    std::unique_ptr<InputSource> source_;
    std::vector<Event> queued_;
    std::vector<Event> waiting_;
    std::vector<Event> scratch_;
    std::vector<Touch> touches_;
    std::vector<int> changedFingers_;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> pressed_{};
    std::array<bool, kKeys> released_{};
    std::array<bool, kKeys> changedKeys_{};
    std::vector<Axis> axes_;
    double lastTapTime_ = -1.0;
    glm::vec2 lastTapPosition_{0.0f};
    int lastTapCount_ = 0;
};

} // namespace platform
