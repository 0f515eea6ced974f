#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MaterialFlash;

// The tank's weapons. So far it only finds the tank's hit flash when it starts, which the
// player manager flashes on every hit; turret, guns, missiles and the skill volley come with
// the weapons themselves.
class Weapons : public platform::Component {
    TANK_COMPONENT(Weapons)
public:
    void start() override;
    // The skill volley fired when a revived tank had a skill pending; not armed yet.
    void Skill() {}

    platform::Ref<MaterialFlash> _flash;
};
