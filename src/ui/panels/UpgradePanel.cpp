#include "ui/panels/UpgradePanel.h"

#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(UpgradePanel)
