#include "player/OldJoystick.h"

#include "battle/OldUIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"

#include <cmath>

TANK_STATIC_STATE(OldJoystick, joysticks);
TANK_STATIC_STATE(OldJoystick, enumeratedJoysticks, false);
TANK_STATIC_STATE(OldJoystick, tapTimeDelta, 0.3f);

namespace {

float applyDeadZone(float a, float deadZone, bool normalize) {
    if (std::abs(a) < deadZone) return 0.0f;
    if (!normalize || deadZone >= 1.0f) return a;
    return std::copysign((std::abs(a) - deadZone) / (1.0f - deadZone), a);
}

} // namespace

void OldJoystick::ResetStatics() { platform::StaticStates::reset("OldJoystick"); }

// Leaves tapCount and tapTimeWindow alone, so lifting the finger between two quick taps does not
// break the count.
void OldJoystick::ResetJoystick() {
    lastFingerId = -1;
    position = glm::vec2(0.0f);
    fingerDownPos = glm::vec2(0.0f);
}

void OldJoystick::LatchedFinger(int fingerId) {
    if (lastFingerId == fingerId) ResetJoystick();
}

void OldJoystick::Disable() {
    entity().setActive(false);
    enumeratedJoysticks = false;
}

void OldJoystick::start() {
    gui = getComponent<platform::Image>();
    const platform::RenderSettings& screen = world().service<platform::RenderSettings>();
    const glm::vec3 at = transform().position();
    // The entity's position is read as a fraction of the screen: 0.1 on a 1280 pixel wide screen
    // adds 128 pixels. It is then zeroed, as defaultRect now holds it.
    defaultRect.x += at.x * static_cast<float>(screen.screenWidth());
    defaultRect.y += at.y * static_cast<float>(screen.screenHeight());
    transform().setPosition(glm::vec3(0.0f));
    if (touchPad) return;
    guiTouchOffset = glm::vec2(defaultRect.width, defaultRect.height) * 0.5f;
    const glm::vec2 corner(defaultRect.x, defaultRect.y);
    guiCenter = corner + guiTouchOffset;
    guiBoundary.min = corner - guiTouchOffset;
    guiBoundary.max = corner + guiTouchOffset;
}

void OldJoystick::Latch(int fingerId, glm::vec2 at) {
    lastFingerId = fingerId;
    fingerDownPos = at;
    // The window runs from the first tap and later taps do not extend it: touches at 0 and 0.2
    // seconds count 2, one at 0.4 counts 1 again.
    if (tapTimeWindow > 0.0f) {
        ++tapCount;
    } else {
        tapCount = 1;
        tapTimeWindow = tapTimeDelta;
    }
    for (const platform::Ref<OldJoystick>& other : joysticks)
        if (OldJoystick* j = other.get(); j && j != this) j->LatchedFinger(fingerId);
}

void OldJoystick::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    if (!enumeratedJoysticks) {
        joysticks.clear();
        for (OldJoystick* j : world().findComponents<OldJoystick>()) joysticks.emplace_back(j);
        enumeratedJoysticks = true;
    }

    if (tapTimeWindow > 0.0f)
        tapTimeWindow -= world().time().deltaTime();
    else
        tapCount = 0;

    const platform::Input& input = world().service<platform::Input>();
    if (input.touchCount() == 0) ResetJoystick();
    for (const platform::Touch& touch : input.touches()) {
        // A finger that has just gone down takes the stick over; one already down takes it
        // only while it is free, so two fingers in the zone do not trade it every frame.
        const bool mayLatch = lastFingerId == -1 || (lastFingerId != touch.fingerId &&
                                                     touch.phase == platform::TouchPhase::Began);
        if (touchPad && touchZone.Contains(touch.position) && mayLatch)
            Latch(touch.fingerId, touch.position);

        if (touch.fingerId != lastFingerId) continue;
        // The platform's own tap count is a phone feature; this build runs on none.
        if (touchPad) {
            // In a 200 pixel wide zone a finger 50 pixels right of where it went down gives 50 /
            // 100 = 0.5. A zone without size contains no point and so latches no finger.
            const glm::vec2 half(touchZone.width * 0.5f, touchZone.height * 0.5f);
            position = glm::clamp((touch.position - fingerDownPos) / half, -1.0f, 1.0f);
        }
        if (touch.phase == platform::TouchPhase::Ended ||
            touch.phase == platform::TouchPhase::Cancelled)
            ResetJoystick();
    }

    position.x = applyDeadZone(position.x, deadZone.x, normalize);
    position.y = applyDeadZone(position.y, deadZone.y, normalize);
}

TANK_REGISTER_COMPONENT(OldJoystick)
