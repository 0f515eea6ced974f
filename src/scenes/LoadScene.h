#pragma once

#include "platform/core/Component.h"

#include <string_view>

namespace platform {
class World;
}

// The loading scene before a battle: clears away the panels a battle or the menu left open,
// runs the loading bar and then loads the battle scene.
class LoadScene : public platform::Component {
    TANK_COMPONENT(LoadScene)
public:
    void start() override;

    // Hides, in this order, every panel a battle or the menu may have left open (both loading
    // scenes).
    static void HideScenePanels();
};
