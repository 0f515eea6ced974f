#pragma once

#include <filesystem>
#include <optional>

namespace platform::desktop {

// Where the default font lives: one face that covers both Chinese and Latin text.
class FontLocator {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // The WenQuanYi Micro Hei file at its Debian path, else what fontconfig (fc-match) names
    // for it or for any Chinese font; nullopt, with an error line saying what to install,
    // when there is none.
    static std::optional<std::filesystem::path> defaultFont();
    // fc-match's file for a pattern; nullopt when fc-match is missing or finds nothing.
    static std::optional<std::filesystem::path> fontconfigMatch(const char* pattern);
};

} // namespace platform::desktop
