#pragma once

#include <spdlog/fmt/fmt.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

// The one debug log. Lines go to spdlog (stderr) and to an in-memory capture that tests and
// snapshots drain. Bad data and outside input are reported here, never thrown at the player.
class Log {
public:
    static void write(LogLevel level, std::string_view line);

    template <class... Args>
    static void debug(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void info(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void warn(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void error(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Lines written since the last drain (all levels), oldest first.
    static std::vector<std::string> drain();
    // Lines written since the last drain, without draining them.
    static std::vector<std::string> peek();
    // True if any captured line contains the text.
    static bool contains(std::string_view text);

    // Lines below this level are not printed to stderr (they are still captured).
    static void setPrintLevel(LogLevel level);
    // Silences stderr entirely; tests use it to keep expected errors out of the output.
    static void setQuiet(bool quiet);
};

} // namespace platform
