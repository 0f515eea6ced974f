#pragma once

#include "battle/SceneStarter.h"

// The battle scene's starter: shows the HUD, sets the battle running, asks the host for an
// operate offer one second in, and runs the power-up timers down while the battle runs.
class GameScene : public SceneStarter {
    TANK_COMPONENT(GameScene)
public:
    static constexpr float kPropDecayPerSecond = 0.1f;  // a fresh charge of 1 lasts 10 s
    static constexpr int kOperateType = 2;              // operate request of the battle start
    static constexpr std::size_t kRoutineReserve = 160; // routines running at once

    void awake() override;
    void start() override;
    void update() override;

    // Sends the host the operate request "onReqOperate" with type 2.
    void ShowAd();
    // One frame of decay on the scaled frame time, so the pause stops it. A charge above 0
    // loses 0.1 x frame time and may dip below 0 for that frame; one at or below 0 becomes 0.
    void ChangePropState();
};
