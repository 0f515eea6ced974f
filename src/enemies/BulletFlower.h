#pragma once

#include "enemies/Parameter.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <vector>

// The gun-pattern emitter of an ordinary enemy unit: fires cycles of volleys from a carriage
// that aims at the tank or spins. The unit enables it within range and disables it while the
// battle is not running; a cycle already under way still finishes on game time.
class BulletFlower : public platform::Component {
    TANK_COMPONENT(BulletFlower)
public:
    template <class V>
    void describe(V& v) {
        v("parameter", parameter);
        v("paraIndex", paraIndex);
    }

    static constexpr float kAimRate = 2.0f; // fraction of the way per second

    // Turns the carriage of the set in use: towards the target, or about its own vertical axis.
    void GunCarriageRotate1();
    void GunCarriageRotate2();
    // The single-volley and burst cycles, on game time.
    platform::Routine Shoot1();
    platform::Routine Shoot2();

    void start() override;
    // Every enable starts a fresh cycle, unless one is still under way: a cycle outlives a
    // disable (a paused battle) and re-arms itself when it ends, so starting another would
    // leave two chains firing for good.
    void onEnable() override;
    void onDisable() override;
    void update() override;

    std::vector<Parameter> parameter;
    // Read afresh at every step, so switching it takes effect at once, mid-cycle included.
    int paraIndex = 0;
    bool _isShoot = true;
    platform::Ref<platform::Entity> _target;
    platform::Ref<platform::Entity> _thisObj;

private:
    // The set in use; null (and logged once) when paraIndex names none.
    const Parameter* current();
    void volley();

    bool reportedBadIndex_ = false;
    bool cycleRunning_ = false; // a Shoot1 or Shoot2 routine is under way
};
