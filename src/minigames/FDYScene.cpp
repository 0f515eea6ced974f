/*
 * Opens the lucky-bag rain panel through UIManager once its entity starts.
 */
#include "minigames/FDYScene.h"

#include "minigames/FDYPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/UIManager.h"

TANK_REGISTER_COMPONENT(FDYScene)

void FDYScene::start() { UIManager::Instance().ShowPanel<FDYPanel>(); }
