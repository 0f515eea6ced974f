#pragma once

#include "ui/BasePanel.h"

// The in-battle HUD, shown by the battle scene when it is created. Its contents come with the
// HUD.
class GamePanel : public BasePanel {
    TANK_COMPONENT(GamePanel)
public:
    template <class V> void describe(V& v) { BasePanel::describe(v); }
    void Init() override {}
};
