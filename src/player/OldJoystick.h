#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/Boundary.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {
class Image;
}

// A multi-touch stick of the older input scheme. In touch-pad mode a touch inside touchZone
// grabs it and the value is the finger's offset from where it went down, over half the zone's
// size; quick touches in a row count as taps. Not used by the tank, which reads the on-screen
// joystick on the entity tagged "MoveBar". Steps only while the battle runs.
class OldJoystick : public platform::Component {
    TANK_COMPONENT(OldJoystick)
public:
    // A rectangle in screen pixels by its lower left corner and size (origin lower left, y up).
    struct ScreenRect {
        template <class V>
        void describe(V& v) {
            v("x", x);
            v("y", y);
            v("width", width);
            v("height", height);
        }
        bool Contains(glm::vec2 p) const {
            return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
        }

        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    template <class V>
    void describe(V& v) {
        v("touchPad", touchPad);
        v("touchZone", touchZone);
        v("deadZone", deadZone);
        v("normalize", normalize);
        v("defaultRect", defaultRect);
    }

    // Every OldJoystick of the scene, gathered on the first running frame of any of them.
    static std::vector<platform::Ref<OldJoystick>> joysticks;
    static bool enumeratedJoysticks;
    static float tapTimeDelta; // seconds within which another touch counts as another tap

    static void ResetStatics();

    void ResetJoystick();
    bool IsFingerDown() const { return lastFingerId != -1; }
    // Lets go when fingerId is the touch holding this stick.
    void LatchedFinger(int fingerId);
    // Deactivates the entity; the next frame gathers the joysticks again.
    void Disable();

    void start() override;
    void update() override;

    bool touchPad = false;
    ScreenRect touchZone;
    glm::vec2 deadZone{0.0f}; // per axis, in stick units
    bool normalize = false;   // values outside the dead zone start again from 0
    glm::vec2 position{0.0f}; // the stick's value per axis, each -1..1
    int tapCount = 0;
    int lastFingerId = -1;      // the touch holding the stick; -1 when none
    float tapTimeWindow = 0.0f; // seconds left in the current tap window
    glm::vec2 fingerDownPos{0.0f};
    platform::Ref<platform::Image> gui;
    ScreenRect defaultRect; // the stick image's rectangle, in pixels
    Boundary guiBoundary;
    glm::vec2 guiTouchOffset{0.0f}; // half the size of defaultRect
    glm::vec2 guiCenter{0.0f};

private:
    void Latch(int fingerId, glm::vec2 at);
};
