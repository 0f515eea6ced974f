/*
 * Opens the lucky bag panel through UIManager once its entity starts.
 */
#include "minigames/FDScene.h"

#include "minigames/FDPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/UIManager.h"

TANK_REGISTER_COMPONENT(FDScene)

void FDScene::start() { UIManager::Instance().ShowPanel<FDPanel>(); }
