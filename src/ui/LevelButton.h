#pragma once

#include "platform/core/Component.h"

// Marks a button of the level map with the level number it starts; the level map binds its
// click. Its second child (index 1) is the lock marker.
class LevelButton : public platform::Component {
    TANK_COMPONENT(LevelButton)
public:
    template <class V>
    void describe(V& v) {
        v("levelID", levelID);
    }

    int levelID = 0; // 1..20
};
