/*
 * Runs the splash: Init prepares the screen, requests the picture and starts the bar's routine,
 * whose completion callback is GoMain. GoMain then loads the menu scene, hides the splash and
 * reports the end of loading.
 */
#include "ui/panels/StartPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "ui/UIManager.h"

void StartPanel::ShowPanel() {
    // Activates the entity directly and does not go through the base class's ShowPanel.
    entity().setActive(true);
    AdShow::AdHome();
}

void StartPanel::Init() {
    AdShow::AdLoad();
    PrepareScreen();
    RequestPicture(kPictureSlot);
    startRoutine(SliderUpdate(false, [this] { GoMain(); }));
}

void StartPanel::OnPicture(const platform::SpritePtr& picture) {
    if (picture) platform::Log::info("已获得图片");
    LoadingBarPanel::OnPicture(picture);
}

void StartPanel::GoMain() {
    world().loadScene("MainScene");
    UIManager::Instance().HidePanel<StartPanel>();
    AdShow::AdLoadEnd();
}

TANK_REGISTER_COMPONENT(StartPanel)
