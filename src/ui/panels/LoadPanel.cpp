/*
 * Runs the loading bar as a routine whose finish callback owns the caller's action, so the action
 * outlives GoMain, then hides the panel and calls AdLoadEnd.
 */
#include "ui/panels/LoadPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/UIManager.h"

void LoadPanel::ShowPanel() {
    entity().setActive(true);
    PrepareScreen();
}

void LoadPanel::GoMain(std::function<void()> action) {
    AdShow::AdLoad();
    RequestPicture(kPictureSlot);
    startRoutine(SliderUpdate(true, [action = std::move(action)] {
        if (action) action();
        UIManager::Instance().HidePanel<LoadPanel>();
        AdShow::AdLoadEnd();
    }));
}

TANK_REGISTER_COMPONENT(LoadPanel)
