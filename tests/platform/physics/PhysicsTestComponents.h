#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace physicstest {

// Writes "enter:<other entity>" and "exit:<other entity>" for every trigger call it gets.
class TriggerLog : public platform::Component {
    TANK_COMPONENT(TriggerLog)
public:
    void onTriggerEnter(platform::Collider& other) override {
        lines.push_back("enter:" + other.entity().name());
        others.push_back(&other);
    }
    void onTriggerExit(platform::Collider& other) override {
        lines.push_back("exit:" + other.entity().name());
        others.push_back(&other);
    }
    std::vector<std::string> lines;
    std::vector<platform::Collider*> others;
};

// Moves its entity by a fixed velocity in every physics step, as pooled projectiles do.
class Mover : public platform::Component {
    TANK_COMPONENT(Mover)
public:
    void fixedUpdate() override { transform().translate(velocity * world().time().deltaTime()); }
    glm::vec3 velocity{0.0f};
};

} // namespace physicstest
