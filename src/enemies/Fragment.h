#pragma once

#include "platform/core/Component.h"

// A short-lived pooled effect: kLifeSeconds of game time after each enable it hands itself back
// to its pool.
class Fragment : public platform::Component {
    TANK_COMPONENT(Fragment)
public:
    static constexpr float kLifeSeconds = 3.0f;

    // A hand-back still pending from an earlier life is dropped, so each use lasts in full.
    void onEnable() override;
    void DestroyThis();
};
