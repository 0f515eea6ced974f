#include "ui/panels/UpgradeItem.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(UpgradeItem)
