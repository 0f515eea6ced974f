#pragma once

#include "platform/core/Component.h"

// The loading scene on the way home: clears away the battle's panels, runs the loading bar,
// then hands the battle state over to the menu and loads the menu scene.
class LoadHomeScene : public platform::Component {
    TANK_COMPONENT(LoadHomeScene)
public:
    void start() override;
};
