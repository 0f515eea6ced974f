#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <vector>

// One pattern set of a gun-pattern emitter: how it fires, from where, and how its carriage turns.
struct Parameter {
    template <class V>
    void describe(V& v) {
        v("fireType", fireType);
        v("rotateType", rotateType);
        v("bulletPool", bulletPool);
        v("bulletPos", bulletPos);
        v("fireTime", fireTime);
        v("intervalTime", intervalTime);
        v("singleIntervalTime", singleIntervalTime);
        v("shootNum", shootNum);
        v("gunRotateSpeed", gunRotateSpeed);
        v("gunCarriage", gunCarriage);
    }

    static constexpr int kSingleVolley = 0; // fireType
    static constexpr int kBurst = 1;
    static constexpr int kAim = 0; // rotateType
    static constexpr int kSpin = 1;

    int fireType = kSingleVolley; // other values: no firing
    int rotateType = -1;          // other values: the carriage stands still
    int bulletPool = -1;
    std::vector<platform::Ref<platform::Entity>> bulletPos; // muzzles, one shot each per volley
    float fireTime = 0.0f;           // seconds from the start of a cycle to its first volley
    float intervalTime = 0.0f;       // seconds of rest closing a cycle
    float singleIntervalTime = 0.0f; // seconds after each volley of a burst
    int shootNum = 0;                // volleys per burst
    float gunRotateSpeed = 0.0f;     // degrees per second
    platform::Ref<platform::Entity> gunCarriage;
};
