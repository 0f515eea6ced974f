#include "desktop/GlTestContext.h"

// Closes the shared GL window before the program ends, while SDL still runs.
[[maybe_unused]] static ::testing::Environment* const kGlContext =
    ::testing::AddGlobalTestEnvironment(new desktoptest::GlTestContext);
