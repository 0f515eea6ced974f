#pragma once

#include <spdlog/fmt/fmt.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

// "debug", "info", "warn" (or "warning"), "error"; nullopt for anything else.
[[nodiscard]] std::optional<LogLevel> logLevelFromName(std::string_view name);

// The one debug log. Lines go to spdlog (stderr, and a log file when one is set) and to an
// in-memory capture that tests and snapshots drain. Bad data and outside input are reported
// here, never thrown at the player.
class Log {
public:
    // Lines kept for drain and peek; older ones are dropped first.
    static constexpr std::size_t kCaptureLimit = 4096;
    // The log file rolls over at this size, keeping this many older files beside it.
    static constexpr std::size_t kFileBytes = 4u << 20;
    static constexpr std::size_t kOldFiles = 3;

    static void write(LogLevel level, std::string_view line);

    template <class... Args>
    static void debug(fmt::format_string<Args...> f, Args&&... args) {
        writeFormatted(LogLevel::Debug, f, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void info(fmt::format_string<Args...> f, Args&&... args) {
        writeFormatted(LogLevel::Info, f, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void warn(fmt::format_string<Args...> f, Args&&... args) {
        writeFormatted(LogLevel::Warn, f, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void error(fmt::format_string<Args...> f, Args&&... args) {
        writeFormatted(LogLevel::Error, f, fmt::make_format_args(args...));
    }

    // Lines written since the last drain (all levels), oldest first.
    static std::vector<std::string> drain();
    // Drains every line and returns those at or above the level.
    static std::vector<std::string> drain(LogLevel atLeast);
    // Lines written since the last drain, without draining them.
    static std::vector<std::string> peek();
    // True if any captured line contains the text.
    static bool contains(std::string_view text);

    // Lines below this level (info by default) are neither printed nor written to the log
    // file; the capture keeps every level.
    static void setLevel(LogLevel level);
    static LogLevel level();
    // Lines below this level are not printed to stderr (they may still reach the file).
    static void setPrintLevel(LogLevel level);
    // Silences stderr entirely; tests use it to keep expected errors out of the output.
    static void setQuiet(bool quiet);
    // Also appends the lines at or above the file level (whatever the quiet and print
    // settings) to a file, creating its directory. The file rolls over at maxBytes into
    // <name>.1<ext> ... <name>.<oldFiles><ext>, the oldest dropped, so the log never grows
    // without bound. False, with a line on stderr, when it cannot be opened; an empty path
    // closes the file.
    [[nodiscard]] static bool setFile(const std::filesystem::path& file,
                                      std::size_t maxBytes = kFileBytes,
                                      std::size_t oldFiles = kOldFiles);

private:
    // Formats into a buffer kept between calls, so that logging every frame allocates nothing
    // once the buffer and the capture have grown to the usual line length.
    static void writeFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);
};

} // namespace platform
