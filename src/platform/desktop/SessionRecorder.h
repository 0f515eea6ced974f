#pragma once

#include "platform/input/Key.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace platform::desktop {

// Writes the input a window receives as a session file (JSON lines), so the run can be
// replayed headless or in the window on its own: a start line (the caller's fields, such as
// the program version, the seed and the level or scene, with the real screen size), the
// screen size, then touches, keys and stick values, each stamped with the real seconds since
// the session began, counted the way the replay counts them. Lines are flushed as they are
// written, so a crash keeps them.
class SessionRecorder {
public:
    // Null, with a log line, when the file cannot be created.
    static std::unique_ptr<SessionRecorder> create(const std::filesystem::path& file,
                                                   nlohmann::json start = nlohmann::json::object());

    // The first frame: fixes the session's start and writes the start line and the screen
    // size in pixels.
    void begin(double realTimeBeforeFrame, glm::ivec2 screen);
    bool begun() const { return begun_; }
    // Real time of the frame whose input follows.
    void setFrameTime(double realTime) { now_ = realTime - start_; }

    void touch(std::string_view phase, int finger, glm::vec2 position);
    void key(Key key, bool down);
    // Only changes are written.
    void stick(glm::vec2 value);
    void quit();

    std::size_t lineCount() const { return lines_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void write(const std::string& json);

    std::filesystem::path path_;
    std::ofstream out_;
    nlohmann::json startLine_; // fields of the first line
    bool begun_ = false;
    double start_ = 0.0;
    double now_ = 0.0;
    std::optional<glm::vec2> stick_;
    std::size_t lines_ = 0;
};

} // namespace platform::desktop
