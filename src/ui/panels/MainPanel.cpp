#include "ui/panels/MainPanel.h"

#include "platform/core/ComponentRegistry.h"

void MainPanel::Init() {}

void MainPanel::ChangeCoins() {}

void MainPanel::ChangeBrawn() {}

TANK_REGISTER_COMPONENT(MainPanel)
