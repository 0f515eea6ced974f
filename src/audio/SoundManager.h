#pragma once

#include "platform/core/Component.h"

// Gives the sound source on its own entity the user record's sound volume when it is made:
//   { "type": "AudioSource", "clip": "Sounds/...", ... }, { "type": "SoundManager" }
class SoundManager : public platform::Component {
    TANK_COMPONENT(SoundManager)
public:
    void awake() override;
};
