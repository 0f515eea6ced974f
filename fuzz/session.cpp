// Session files: JSON lines of timed input, host answers and snapshots.
#include "platform/input/SessionScript.h"
#include "platform/log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::SessionScript script = platform::SessionScript::parse(text, "fuzz.jsonl");
    double last = 0.0;
    for (const platform::SessionLine& line : script.lines()) {
        // Kept lines are in time order, and their values copy (a deep value would not).
        if (!(line.t >= last)) std::abort();
        last = line.t;
        const platform::SessionLine copy = line;
        (void)copy;
    }
    platform::Log::drain();
    return 0;
}
