#pragma once

#include "platform/input/InputSource.h"
#include "platform/input/Joystick.h"
#include "platform/input/SessionScript.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class Entity;

// Plays a session script into a world's input, for headless runs. Each line runs on the
// first frame whose real time since the session started (the first poll) is at or past its
// "t". It carries out the input lines itself (screen, touch, key, stick, click) and hands the
// others (host, hostauto, snapshot, quit) to the game's handler.
//
// A click presses finger kClickFinger at the centre of the element at the path (its first
// name is a root entity, usually the canvas) on that frame and lifts it on the next; a
// missing or hidden element gets a log line instead. A stick value holds on the joystick of
// the entity tagged "MoveBar" until the next stick line. The screen size can only be set on
// the first frame.
class ScriptedInputSource : public InputSource {
public:
    using Handler = std::function<void(const SessionLine&)>;
    static constexpr int kClickFinger = 9;

    explicit ScriptedInputSource(SessionScript script, Handler handler = {});

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void poll(World& world, Input& input) override;

    const SessionScript& script() const { return script_; }
    // Every line has run.
    bool finished() const { return next_ >= script_.lines().size(); }
    bool quitRequested() const { return quit_; }
    // Real seconds since the session started, as of the last poll.
    double sessionTime() const { return now_; }

    // The entity at a path whose first name is a root entity ("Canvas/MainPanel/playBtn").
    static Entity* findPath(World& world, std::string_view path);
    // The first active, interactable UI element under a root canvas named `name`, or whose
    // path ends with it when it holds a slash ("Day3/Sign"), breadth first, canvases in root
    // order, passing by what the skip test names.
    static Entity* findElement(World& world, std::string_view name);
    // The same search under one entity only (a panel), the entity itself left out.
    static Entity* findElementIn(Entity& root, std::string_view name);

    // Elements a click search passes by, with everything under them (the game's panels that
    // are hiding). One test for the process; empty skips nothing.
    using SkipTest = std::function<bool(const Entity&)>;
    static void setSkipTest(SkipTest test);

private:
    void run(World& world, Input& input, const SessionLine& line, bool firstFrame);
    void click(World& world, Input& input, const SessionLine& line);

    SessionScript script_;
    Handler handler_;
    std::size_t next_ = 0;
    bool started_ = false;
    double start_ = 0.0;
    double now_ = 0.0;
    std::optional<glm::vec2> releaseAt_; // the click lifted on this poll
    std::optional<glm::vec2> stick_;
    Ref<Joystick> joystick_; // the one the stick last held
    bool quit_ = false;
};

} // namespace platform
