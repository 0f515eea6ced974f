#include "platform/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>

namespace platform {
namespace {

// Long runs must not grow the capture without bound.
constexpr std::size_t kCaptureLimit = 4096;

struct LogState {
    std::mutex mutex;
    std::deque<std::pair<LogLevel, std::string>> captured;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::logger> fileLogger;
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
    s.captured.emplace_back(level, std::string(line));
    if (!s.quiet && level >= s.printLevel) s.logger->log(toSpd(level), "{}", line);
    if (s.fileLogger) s.fileLogger->log(toSpd(level), "{}", line);
}

std::vector<std::string> Log::drain() { return drain(LogLevel::Debug); }

std::vector<std::string> Log::drain(LogLevel atLeast) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.captured.size());
    for (auto& [level, line] : s.captured)
        if (level >= atLeast) out.push_back(std::move(line));
    s.captured.clear();
    return out;
}

std::vector<std::string> Log::peek() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.captured.size());
    for (const auto& entry : s.captured) out.push_back(entry.second);
    return out;
}

bool Log::contains(std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& entry : s.captured)
        if (entry.second.find(text) != std::string::npos) return true;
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

bool Log::setFile(const std::filesystem::path& file) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.fileLogger) s.fileLogger->flush();
    s.fileLogger.reset();
    if (file.empty()) return true;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), false);
        s.fileLogger = std::make_shared<spdlog::logger>("tank-file", std::move(sink));
        s.fileLogger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.fileLogger->set_level(spdlog::level::debug);
        // Lines reach the file as they are written, so a crash keeps them.
        s.fileLogger->flush_on(spdlog::level::debug);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        s.logger->error("log file {} cannot be opened: {}", file.string(), e.what());
        return false;
    }
}

} // namespace platform
