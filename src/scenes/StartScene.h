#pragma once

#include "platform/core/Component.h"

// The start scene's starter: plays the music and shows the start screen, whose bar loads the
// menu scene.
class StartScene : public platform::Component {
    TANK_COMPONENT(StartScene)
public:
    void start() override;
};
