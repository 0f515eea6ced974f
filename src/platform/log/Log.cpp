/*
 * Sends each line to up to three places: an in-memory ring, stderr and an optional rotating file.
 * The formatting calls end in Log::write, which stores the line in the ring whatever its level and
 * then tests the print and file levels separately. They share one LogState, built on first use and
 * guarded by one mutex. The spdlog sinks are the single-threaded kind and rely on that mutex.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct CapturedLine {
    LogLevel level = LogLevel::Debug;
    std::string text;
};

// A ring of Log::kCaptureLimit lines, so long runs neither grow it without bound nor allocate:
// the slots and their text storage are made on the first line, and a line longer than its
// slot's storage is the only thing that allocates after that.
struct Capture {
    static constexpr std::size_t kLineReserve = 128;

    std::vector<CapturedLine> slots;
    std::size_t head = 0; // the oldest line
    std::size_t count = 0;

    // Index 0 is the oldest line. With 4096 slots and head at 3, index 4095 wraps to slot 2, the
    // newest. The slots must exist, or the modulo divides by zero; looping below count ensures
    // that.
    CapturedLine& at(std::size_t i) { return slots[(head + i) % slots.size()]; }

    void add(LogLevel level, std::string_view line) {
        if (slots.empty()) {
            slots.resize(Log::kCaptureLimit);
            for (CapturedLine& slot : slots) slot.text.reserve(kLineReserve);
        }
        CapturedLine* slot = nullptr;
        if (count < slots.size()) {
            slot = &at(count);
            ++count;
        } else {
            // When full, the oldest slot is overwritten and head steps past it, which makes it the
            // newest.
            slot = &slots[head];
            head = (head + 1) % slots.size();
        }
        slot->level = level;
        slot->text.assign(line);
    }

    // Forgets the lines; the slots keep their storage for the next ones.
    void clear() {
        head = 0;
        count = 0;
    }
};

struct LogState {
    std::mutex mutex;
    Capture captured;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::logger> fileLogger;
    LogLevel printLevel = LogLevel::Info;
    LogLevel fileLevel = LogLevel::Info;
    bool quiet = false;

    LogState() {
        // This call also registers the name with spdlog, which throws if it is taken, so the state
        // must be built only once.
        logger = spdlog::stderr_color_st("tank");
        logger->set_pattern("[%l] %v");
        // Lets all levels through, because write does the filtering.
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

std::optional<LogLevel> logLevelFromName(std::string_view name) {
    if (name == "debug") return LogLevel::Debug;
    if (name == "info") return LogLevel::Info;
    if (name == "warn" || name == "warning") return LogLevel::Warn;
    if (name == "error") return LogLevel::Error;
    return std::nullopt;
}

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Captured before the level tests, so quiet and the levels do not affect drain, peek or
    // contains.
    s.captured.add(level, line);
    // The line is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    if (!s.quiet && level >= s.printLevel) s.logger->log(toSpd(level), "{}", line);
    if (s.fileLogger && level >= s.fileLevel) s.fileLogger->log(toSpd(level), "{}", line);
}

void Log::writeFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    // One buffer per thread, so formatting needs no lock. Holding the mutex here would deadlock a
    // formatter that logs.
    thread_local fmt::memory_buffer buffer;
    thread_local bool busy = false;
    // A formatter that logs while this line is being formatted gets a buffer of its own.
    if (busy) {
        write(level, fmt::vformat(format, args));
        return;
    }
    busy = true;
    buffer.clear();
    try {
        fmt::vformat_to(std::back_inserter(buffer), format, args);
    } catch (...) {
        // Without this reset, a throwing formatter would leave the thread on the allocating path
        // above for good.
        busy = false;
        throw;
    }
    busy = false;
    write(level, std::string_view(buffer.data(), buffer.size()));
}

std::vector<std::string> Log::drain() { return drain(LogLevel::Debug); }

std::vector<std::string> Log::drain(LogLevel atLeast) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.captured.count);
    for (std::size_t i = 0; i < s.captured.count; ++i)
        if (const CapturedLine& line = s.captured.at(i); line.level >= atLeast)
            out.push_back(line.text);
    // Lines below atLeast are forgotten too, although they were not returned.
    s.captured.clear();
    return out;
}

std::vector<std::string> Log::peek() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.captured.count);
    for (std::size_t i = 0; i < s.captured.count; ++i) out.push_back(s.captured.at(i).text);
    return out;
}

// Searches line by line, so a text that spans two lines is not found.
bool Log::contains(std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < s.captured.count; ++i)
        if (s.captured.at(i).text.find(text) != std::string::npos) return true;
    return false;
}

// Overwrites the print level as well, so a separate setPrintLevel must come after this call.
void Log::setLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.printLevel = level;
    s.fileLevel = level;
}

// Reports the file level, which setPrintLevel leaves alone; the print level may differ.
LogLevel Log::level() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.fileLevel;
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

bool Log::setFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t oldFiles) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so after a failure no log file is open.
    if (s.fileLogger) s.fileLogger->flush();
    s.fileLogger.reset();
    if (file.empty()) return true;
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
            file.string(), std::max<std::size_t>(maxBytes, 1), oldFiles);
        // Built directly rather than registered with spdlog, so the name can be used again on the
        // next call.
        s.fileLogger = std::make_shared<spdlog::logger>("tank-file", std::move(sink));
        s.fileLogger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.fileLogger->set_level(spdlog::level::debug);
        // Lines reach the file as they are written, so a crash keeps them.
        s.fileLogger->flush_on(spdlog::level::debug);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the stderr logger: Log::error would lock the mutex already held here.
        // The message therefore ignores quiet and is not captured.
        s.logger->error("log file {} cannot be opened: {}", file.string(), e.what());
        return false;
    }
}

} // namespace platform
