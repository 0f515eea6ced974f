#pragma once

#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a session line does (its "do").
enum class SessionKind { Screen, Touch, Click, Key, Stick, Host, HostAuto, Snapshot, Quit };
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
    std::string path;                      // click
    Key key = Key::None;                   // key
    bool down = false;                     // key
    std::string method;                    // host
    std::optional<std::string> arg;        // host
    std::optional<std::string> video;      // hostauto: success, fail, none
    std::optional<nlohmann::json> channel; // hostauto: an object or null
    std::optional<std::string> operate;    // hostauto: none, Random props, Lucky bag rain
    std::string label;                     // snapshot

    nlohmann::json raw; // the whole line, for fields added to the format later
};

// A scripted input session: JSON lines, each {"t": seconds, "do": kind, fields...}. Blank
// lines and lines starting with // are skipped. A line that is not valid (bad JSON, unknown
// kind, missing or mistyped field, a time before the previous line's) is reported with its
// line number and left out.
class SessionScript {
public:
    static SessionScript parse(std::string_view text, std::string_view source = "session");
    // Reads a file; nullopt, logged, when it cannot be read.
    static std::optional<SessionScript> load(const std::filesystem::path& file);

    const std::vector<SessionLine>& lines() const { return lines_; }
    int errors() const { return errors_; }
    const std::string& source() const { return source_; }
    // The time of the last line (0 when empty).
    double lastTime() const { return lines_.empty() ? 0.0 : lines_.back().t; }

private:
    std::vector<SessionLine> lines_;
    std::string source_;
    int errors_ = 0;
};

} // namespace platform
