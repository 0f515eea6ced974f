/*
 * Returns the version text that the build supplies as `TANK_VERSION`.
 */
#include "app/GameVersion.h"

namespace app {
const char* gameVersion() { return TANK_VERSION; }
} // namespace app
