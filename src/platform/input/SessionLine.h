#pragma once

#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// What a session line does (its "do").
enum class SessionKind {
    Screen,
    Touch,
    Click,
    Key,
    Stick,
    Host,
    HostAuto,
    Snapshot,
    Quit,
    Start,
    Clock
};
std::span<const std::string_view> enumNames(SessionKind);

// One line of a session file, checked. Only the fields of its kind are set.
struct SessionLine {
    int line = 0;   // 1-based line number in the file
    double t = 0.0; // real seconds since the session started
    SessionKind kind = SessionKind::Quit;

    int width = 0, height = 0;             // screen
    TouchPhase phase = TouchPhase::Began;  // touch: down Began, move Moved, up Ended
    int finger = 0;                        // touch
    glm::vec2 point{0.0f};                 // touch x/y (pixels), stick x/y (-1..1)
    std::string path;                      // click by path
    std::string find;                      // click by name or path suffix
    Key key = Key::None;                   // key
    bool down = false;                     // key
    std::string method;                    // host
    std::optional<std::string> arg;        // host
    std::optional<std::string> video;      // hostauto: success, fail, none
    std::optional<nlohmann::json> channel; // hostauto: an object or null
    std::optional<std::string> operate;    // hostauto: none, Random props, Lucky bag rain
    std::string label;                     // snapshot
    double advance = 0.0;                  // clock: seconds, negative moves it back
    // start: how a recording began, so that it replays on its own (all optional, plus w, h).
    std::string version; // the program version that wrote it
    std::optional<std::uint64_t> seed;
    std::optional<int> level; // a level number
    std::string scene;        // or a scene name
    bool autoplay = false;    // the autopilot drove

    nlohmann::json raw; // the whole line, for fields added to the format later
};

} // namespace platform
