#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class NPC;

// Sensor steering of an enemy unit: five blocked flags, one per sensor, turned into a
// movement mode every running frame, then a turn towards the mode's aim and a drive forward.
// A sensor is a direct child named "front", "left", "right", "leftfront" or "rightfront"
// holding a trigger volume; when it meets another unit's volume, that unit's steering sets the
// flag on the sensor's parent. Flags are cleared every 5 s, so a missed exit lasts at most 5 s.
class NPCAI : public platform::Component {
    TANK_COMPONENT(NPCAI)
public:
    enum Sensor { Front = 0, Left = 1, Right = 2, LeftFront = 3, RightFront = 4 };
    static constexpr std::array<std::string_view, 5> kSensorNames{"front", "left", "right",
                                                                  "leftfront", "rightfront"};
    static constexpr float kResetSeconds = 5.0f;
    static constexpr float kTurnRate = 2.0f; // fraction of the way per second, capped at 1

    template <class V>
    void describe(V& v) {
        v("npc", npc);
        v("npcMovement", npcMovement);
        v("target", target);
    }

    // The sensor index of an entity name, -1 for any other name.
    static int SensorIndex(std::string_view name);

    // "Stop" once arrived; otherwise from the flags, or unchanged when none is set.
    void ChangeDirection();
    void ResetDirection();

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    platform::Ref<NPC> npc;
    std::string npcMovement; // "FM" to the tank, "LF" / "RF" to target[0] / [1], else stands
    std::array<bool, 5> direction{};
    std::vector<platform::Ref<platform::Entity>> target; // aim points of "LF" and "RF"

private:
    void setSensorFlag(platform::Collider& other, bool blocked);
};
