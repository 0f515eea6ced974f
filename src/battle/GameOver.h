#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"

#include <string>

// A result overlay's freeze: while it exists the game clock stands still, and an overlay of a
// won battle records the sub-level as passed in the user record. The shipped result panels do
// not carry it: their buttons' pop-in and the battle behind them run on the game clock.
class GameOver : public platform::Component {
    TANK_COMPONENT(GameOver)
public:
    template <class V>
    void describe(V& v) {
        v("buttonName", buttonName);
        v("waveNum", waveNum);
    }

    void start() override;
    void onDestroy() override;

    // Makes the sub-level after the user's highest passed one the current and next one.
    void NextLevel();
    // Keeps the first pressed button's name until AnimateFinished.
    void ButtonMessage(const platform::Entity& obj);
    void AnimateFinished();

    std::string buttonName = "init";
    bool async = false; // a background scene load; this engine loads at the end of the frame
    int waveNum = 0;    // not used
};
