#pragma once

// Every static record of the battle, progress, player and panel layers back to its start value.
// For whatever plays more than one game in a process: tests and benchmarks. The prefs store is
// left as it is.
void ResetGameStatics();
