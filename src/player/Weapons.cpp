#include "player/Weapons.h"

#include "enemies/MaterialFlash.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"

void Weapons::start() { _flash = entity().getComponentInChildren<MaterialFlash>(true); }

TANK_REGISTER_COMPONENT(Weapons)
