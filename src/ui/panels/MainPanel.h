#pragma once

#include "ui/BasePanel.h"

// The home screen of the menu: coins, stamina and its refill clock, and the buttons to every
// other menu. Other panels refresh its labels through the panel manager after they change the
// wallet.
class MainPanel : public BasePanel {
    TANK_COMPONENT(MainPanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
    }

    void Init() override;

    // Coin label := the wallet's coins.
    void ChangeCoins();
    // Stamina label := "current/max"; the refill label only while below the maximum.
    void ChangeBrawn();
};
