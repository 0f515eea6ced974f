#pragma once

// Every game static back to its start value: each one is defined with TANK_STATIC_STATE
// (platform/core/StaticState.h), which registers its reset, so no list of classes is kept here.
// For whatever plays more than one game in a process: tests, sweeps and benchmarks. The prefs
// store is left as it is.
void ResetGameStatics();
