#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

// One stage of a staged explosion: a template cloned some time after the explosion starts.
struct ExplosionPart {
    template <class V>
    void describe(V& v) {
        v("partTemplate", partTemplate);
        v("delay", delay);
        v("hqOnly", hqOnly);
        v("yOffset", yOffset);
    }

    platform::Ref<platform::Entity> partTemplate;
    float delay = 0.0f;   // game seconds after the explosion starts
    bool hqOnly = false;  // kept for content; no effect
    float yOffset = 0.0f; // world units above the explosion
};
