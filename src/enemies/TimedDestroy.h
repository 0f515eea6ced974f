#pragma once

#include "platform/core/Component.h"

// Destroys its (cloned) entity a fixed time after it starts; for short-lived effect pieces
// such as the stages of an explosion. Pooled entities hand themselves back instead (Fragment).
class TimedDestroy : public platform::Component {
    TANK_COMPONENT(TimedDestroy)
public:
    template <class V>
    void describe(V& v) {
        v("lifetime", lifetime);
    }

    void start() override;

    float lifetime = 1.0f; // game seconds
};
