#include "scenes/GameStatics.h"

#include "platform/core/StaticState.h"

void ResetGameStatics() { platform::StaticStates::resetAll(); }
