/*
 * Returns a locale name from the environment, or else the process-wide string last stored by
 * setDesktopPreferred.
 */
#include "platform/locale/SystemLocale.h"

#include <cstdlib>

namespace platform {
namespace {

// Built on first use, so start-up order does not matter.
std::string& desktopPreferred() {
    static std::string value;
    return value;
}

} // namespace

std::string SystemLocale::language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return desktopPreferred();
}

void SystemLocale::setDesktopPreferred(std::string_view locale) {
    desktopPreferred() = std::string(locale);
}

} // namespace platform
