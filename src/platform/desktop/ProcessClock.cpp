#include "platform/desktop/ProcessClock.h"

#include <time.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform::desktop {

double ProcessClock::sinceStart() {
#ifdef __EMSCRIPTEN__
    // A page's clock starts at its navigation: the download and the start-up count.
    return emscripten_get_now() / 1000.0;
#endif
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may hold spaces: count from its end.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Field 3 (the state) follows the name; the start time is field 22.
    for (int i = 3; i < 22; ++i) fields >> field;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1.0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double bootSeconds = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    return bootSeconds - double(startTicks) / double(ticksPerSecond);
}

double ProcessClock::cpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return -1.0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace platform::desktop
