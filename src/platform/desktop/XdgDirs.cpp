/*
 * Builds per-user directory paths from the environment on each call, without touching the disk;
 * both public lookups go through one shared helper.
 */
#include "platform/desktop/XdgDirs.h"

#include <cstdlib>

namespace platform::desktop {

std::filesystem::path XdgDirs::base(const char* variable, const char* fallbackUnderHome) {
    // Relative values are invalid by the rules and are ignored.
    if (const char* v = std::getenv(variable); v && *v && std::filesystem::path(v).is_absolute())
        return v;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty too, config("game") gives /tmp/.config/game.
    return std::filesystem::path(home && *home ? home : "/tmp") / fallbackUnderHome;
}

std::filesystem::path XdgDirs::config(std::string_view app) {
    return base("XDG_CONFIG_HOME", ".config") / app;
}

std::filesystem::path XdgDirs::state(std::string_view app) {
    return base("XDG_STATE_HOME", ".local/state") / app;
}

} // namespace platform::desktop
