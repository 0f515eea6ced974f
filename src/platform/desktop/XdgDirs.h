#pragma once

#include <filesystem>
#include <string_view>

namespace platform::desktop {

// The per-user directories of a program, after the XDG base directory rules: the variable
// when it holds an absolute path, else the default under $HOME; then the program's name.
class XdgDirs {
public:
    // $XDG_CONFIG_HOME/<app> or ~/.config/<app>: settings.
    static std::filesystem::path config(std::string_view app);
    // $XDG_STATE_HOME/<app> or ~/.local/state/<app>: logs and other state worth keeping.
    static std::filesystem::path state(std::string_view app);

private:
    static std::filesystem::path base(const char* variable, const char* fallbackUnderHome);
};

} // namespace platform::desktop
