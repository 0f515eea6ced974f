#pragma once

#include "platform/core/Component.h"

// Rocks its entity to 20 degrees about the view axis and back without end, on the real clock.
class AdBtnAnime : public platform::Component {
    TANK_COMPONENT(AdBtnAnime)
public:
    template <class V>
    void describe(V& v) {
        v("fadeTime", fadeTime);
    }
    void start() override;

    float fadeTime = 1.0f; // seconds one way
};
