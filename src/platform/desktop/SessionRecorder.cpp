/*
 * Turns input calls into JSON lines in a session file. create() opens the file and keeps the
 * caller's start fields; begin() sets the time origin and writes the first two lines; the input
 * methods then stamp their lines with the time last given to setFrameTime(). That time is relative
 * to start_, so begin() has to come first. Line output after the header goes through write(),
 * which flushes and counts.
 */
#include "platform/desktop/SessionRecorder.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform::desktop {
namespace {

// Fixed decimals keep the file readable and the replay exact enough.
double rounded(double v, double step) { return std::round(v / step) * step; }
// Times round down, so a replay never runs a line before the frame it was recorded in.
double floored(double v) { return std::floor(v * 1e4) / 1e4; }

} // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::create(const std::filesystem::path& file,
                                                         nlohmann::json start) {
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and logs it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto r = std::unique_ptr<SessionRecorder>(new SessionRecorder());
    r->path_ = file;
    // begin() merges these fields with update(), which throws on a value that is not an object.
    r->startLine_ = start.is_object() ? std::move(start) : nlohmann::json::object();
    r->out_.open(file, std::ios::out | std::ios::trunc);
    if (!r->out_) {
        Log::error("record: cannot create the session file {}", file.string());
        return nullptr;
    }
    r->out_ << "// input recorded in the window by tankgame; replay with --session\n";
    r->out_.flush();
    Log::info("record: writing the input session to {}", file.string());
    return r;
}

void SessionRecorder::begin(double realTimeBeforeFrame, glm::ivec2 screen) {
    begun_ = true;
    start_ = realTimeBeforeFrame;
    now_ = 0.0;
    nlohmann::json first = {{"t", 0}, {"do", "start"}};
    // The caller's fields can replace "t" and "do", but the real screen size is set afterwards and
    // wins.
    first.update(startLine_);
    first["w"] = screen.x;
    first["h"] = screen.y;
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw.
    write(first.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    write(nlohmann::json{{"t", 0}, {"do", "screen"}, {"w", screen.x}, {"h", screen.y}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SessionRecorder::write(const std::string& json) {
    out_ << json << '\n';
    out_.flush();
    ++lines_;
}

void SessionRecorder::touch(std::string_view phase, int finger, glm::vec2 p) {
    // Time 1.23456 is written as 1.2345, and x 12.34 as about 12.3.
    write(nlohmann::json{{"t", floored(now_)},
                         {"do", "touch"},
                         {"phase", phase},
                         {"id", finger},
                         {"x", rounded(p.x, 0.1)},
                         {"y", rounded(p.y, 0.1)}}
              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SessionRecorder::key(Key k, bool down) {
    if (k == Key::None) return;
    write(nlohmann::json{{"t", floored(now_)}, {"do", "key"}, {"key", keyName(k)}, {"down", down}}
              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SessionRecorder::stick(glm::vec2 v) {
    const glm::vec2 r(float(rounded(v.x, 1e-3)), float(rounded(v.y, 1e-3)));
    // Compared after rounding, so 0.5001 followed by 0.5004 adds no line. The first value is
    // written even when it is zero, as stick_ starts empty.
    if (stick_ && *stick_ == r) return;
    stick_ = r;
    write(nlohmann::json{{"t", floored(now_)}, {"do", "stick"}, {"x", r.x}, {"y", r.y}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SessionRecorder::quit() {
    write(nlohmann::json{{"t", floored(now_)}, {"do", "quit"}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace platform::desktop
