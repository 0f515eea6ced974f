#pragma once

namespace platform::desktop {

// Seconds since the kernel started this process, so start-up figures include the dynamic
// loader and everything before main. The kernel counts the start in clock ticks (usually
// 1/100 s): the figure is that coarse. Negative when it cannot be read.
class ProcessClock {
public:
    static double sinceStart();
    // Processor seconds this process has used so far, summed over all its threads (the GL
    // driver's workers too); negative when it cannot be read.
    static double cpuSeconds();
};

} // namespace platform::desktop
