#pragma once

namespace app {
// The version of the game, worked out from the repository at build time (a release tag, or
// the project version with the commit), as the package and the metainfo carry it.
const char* gameVersion();
} // namespace app
