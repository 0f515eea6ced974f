#pragma once

#include "battle/SceneStarter.h"

// The menu scene's starter: shows the main menu and asks the host for an operate offer half a
// second after each arrival.
class MenuScene : public SceneStarter {
    TANK_COMPONENT(MenuScene)
public:
    static constexpr int kOperateType = 1;
    static constexpr float kShowAdDelay = 0.5f;

    void start() override;
    // Sends the host the operate request "onReqOperate" with type 1.
    void ShowAd();
};
