#pragma once

namespace app {
// The version of the game, from the project version.
const char* gameVersion();
} // namespace app
