#include "ui/panels/GamePanel.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(GamePanel)
