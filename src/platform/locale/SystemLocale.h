#pragma once

#include <string>
#include <string_view>

namespace platform {

// The language the user's system is set to, as the system names it ("zh_TW.UTF-8", "en-US",
// "ja"). Read from the environment the way POSIX programs choose their message language:
// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty ("C" included). When
// none is, the preference the desktop backend passed in (SDL's preferred locales), else empty.
class SystemLocale {
public:
    static std::string language();
    // Called by the desktop backend at start-up with its first preferred locale.
    static void setDesktopPreferred(std::string_view locale);
};

} // namespace platform
