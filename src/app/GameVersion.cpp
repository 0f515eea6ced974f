#include "app/GameVersion.h"

#include "GameVersionValue.h"

namespace app {
const char* gameVersion() { return TANK_VERSION; }
} // namespace app
