#pragma once

#include <filesystem>
#include <optional>

namespace platform::desktop {

// Where the default font lives: one face that covers both Chinese and Latin text.
class FontLocator {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // The WenQuanYi Micro Hei file at its Debian path, else the font fontconfig matches for
    // it or for any Chinese font; nullopt, with an error line saying what to install, when
    // there is none.
    [[nodiscard]] static std::optional<std::filesystem::path> defaultFont();
    // The file of fontconfig's best match for a pattern ("DejaVu Sans", ":lang=zh-cn") that
    // also supports the language, when one is named; nullopt when nothing fits.
    [[nodiscard]] static std::optional<std::filesystem::path>
    fontconfigMatch(const char* pattern, const char* language = nullptr);
};

} // namespace platform::desktop
