// The desktop program's settings file: window, sound, frame cap and key bindings.
#include "platform/desktop/DesktopSettings.h"
#include "platform/log/Log.h"
#include "scratch_dir.h"

#include <cstdint>
#include <cstdlib>

namespace {
ScratchDir* dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    dir = new ScratchDir;
    // The handler takes a plain function pointer, so the lambda captures nothing and reaches the
    // directory through the namespace-scope pointer.
    std::atexit([] { delete dir; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::desktop::DesktopSettings;
    const DesktopSettings s = DesktopSettings::load(dir->write("settings.json", data, size));
    // Both ends of each range are allowed, so a frame cap of 0 passes.
    if (s.windowWidth < 160 || s.windowWidth > 16384 || s.windowHeight < 120 ||
        s.windowHeight > 16384 || s.maxFps < 0 || s.maxFps > 1000)
        std::abort();
    // The key bindings are resolved only for the sake of running that code; the result is dropped.
    s.joystickKeys();
    platform::Log::drain();
    return 0;
}
