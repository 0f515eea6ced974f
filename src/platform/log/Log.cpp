#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>

namespace platform {
namespace {

// Long runs must not grow the capture without bound.
constexpr std::size_t kCaptureLimit = 4096;

struct LogState {
    std::mutex mutex;
    std::deque<std::string> captured;
    std::shared_ptr<spdlog::logger> logger;
    LogLevel printLevel = LogLevel::Debug;
    bool quiet = false;

    LogState() {
        logger = spdlog::stderr_color_st("tank");
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::debug);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warn:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.captured.size() >= kCaptureLimit) s.captured.pop_front();
    s.captured.emplace_back(line);
    if (!s.quiet && level >= s.printLevel) s.logger->log(toSpd(level), "{}", line);
}

std::vector<std::string> Log::drain() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out(std::make_move_iterator(s.captured.begin()),
                                 std::make_move_iterator(s.captured.end()));
    s.captured.clear();
    return out;
}

std::vector<std::string> Log::peek() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.captured.begin(), s.captured.end()};
}

bool Log::contains(std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& line : s.captured)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void Log::setPrintLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.printLevel = level;
}

void Log::setQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

} // namespace platform
