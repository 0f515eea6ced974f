#pragma once

#include "battle/Buffer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

// The pool registry of the battle scene: a configured list of pools, in pool-number order.
// Everything a battle spawns often is taken from here and handed back here.
class ObjectBuffer : public platform::Component {
    TANK_COMPONENT(ObjectBuffer)
public:
    template <class V>
    void describe(V& v) {
        v("buffer", buffer);
    }

    // The registry in use; set when a registry is created.
    static platform::Ref<ObjectBuffer> objectBuffer;
    static void ResetStatics();

    // An object of pool objectIndex, placed and activated with all its children. Empty (and
    // logged) when there is no registry, the number names no pool, or the pool cannot serve.
    static platform::Ref<platform::Entity>
    InstantiateObject(int objectIndex, const glm::vec3& position, const glm::quat& rotation);
    // Hands an object back: an extra clone named "CanDestroy" is destroyed, anything else is
    // deactivated with all its children. Null is ignored.
    static void DestroyBufferObject(platform::Entity* obj);

    // Pool of an enemy kind: 1..5 -> 0..4, 101..107 -> 36..42, other kinds -1.
    static int NpcIdToObjectBufferId(int npc_id);
    // Pool of a drop prop id: 1, 2 -> 8, 9; 3..6 -> 20..23; other ids -1.
    static int PropIdToObjectBufferId(int prop_id);

    // Sets the active flag of the entity and of every descendant.
    static void SetActiveRecursively(platform::Entity& entity, bool active);

    void awake() override;

    std::vector<Buffer> buffer;
};
