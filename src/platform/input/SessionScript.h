#pragma once

#include "platform/input/SessionLine.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A scripted input session: JSON lines, each {"t": seconds, "do": kind, fields...}. Blank
// lines and lines starting with // are skipped. A line that is not valid (bad JSON, unknown
// kind, missing or mistyped field, a time before the previous line's) is reported with its
// line number and left out.
class SessionScript {
public:
    static SessionScript parse(std::string_view text, std::string_view source = "session");
    // Reads a file; nullopt, logged, when it cannot be read.
    [[nodiscard]] static std::optional<SessionScript> load(const std::filesystem::path& file);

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
