#include "battle/ObjectBuffer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

using platform::Entity;
using platform::Log;
using platform::Ref;

TANK_STATIC_STATE(ObjectBuffer, objectBuffer);

void ObjectBuffer::ResetStatics() { platform::StaticStates::reset("ObjectBuffer"); }

void ObjectBuffer::awake() {
    // The registry that woke last replaces an earlier one, and the static calls go to it from then
    // on.
    objectBuffer = this;
    // Each pool is given its own index, the same number callers pass as objectIndex.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i].Init(static_cast<int>(i));
}

Ref<Entity> ObjectBuffer::InstantiateObject(int objectIndex, const glm::vec3& position,
                                            const glm::quat& rotation) {
    ObjectBuffer* registry = objectBuffer.get();
    if (!registry) {
        Log::error("ObjectBuffer: no pool registry in the scene; pool {} not served", objectIndex);
        return {};
    }
    if (objectIndex < 0 || objectIndex >= static_cast<int>(registry->buffer.size())) {
        Log::error("ObjectBuffer '{}': pool {} is not in the list of {} pools; nothing handed out",
                   registry->entity().path(), objectIndex, registry->buffer.size());
        return {};
    }
    Ref<Entity> obj = registry->buffer[static_cast<std::size_t>(objectIndex)].GetObject();
    Entity* e = obj.get();
    // An empty answer from the pool is passed on without a log line here, so callers must check
    // the result.
    if (!e) return {};
    // Placed before activation, so enable hooks already see the new position and rotation.
    e->transform().setPosition(position);
    e->transform().setRotation(rotation);
    SetActiveRecursively(*e, true);
    return obj;
}

void ObjectBuffer::DestroyBufferObject(Entity* obj) {
    // An entity whose destruction has begun is left alone, neither destroyed again nor switched
    // off.
    if (!obj || obj->isDestroying()) return;
    if (obj->name() == "CanDestroy")
        obj->world().destroy(*obj);
    else
        SetActiveRecursively(*obj, false);
}

void ObjectBuffer::SetActiveRecursively(Entity& entity, bool active) {
    // Descendants change while the root is off, so the root's cascade runs the hooks once.
    if (active) {
        for (Entity* child : entity.children()) SetActiveRecursively(*child, true);
        entity.setActive(true);
    } else {
        entity.setActive(false);
        for (Entity* child : entity.children()) SetActiveRecursively(*child, false);
    }
}

int ObjectBuffer::NpcIdToObjectBufferId(int npc_id) {
    if (npc_id >= 1 && npc_id <= 5) return npc_id - 1;
    if (npc_id >= 101 && npc_id <= 107) return npc_id - 65;
    return -1;
}

int ObjectBuffer::PropIdToObjectBufferId(int prop_id) {
    switch (prop_id) {
    case 1:
        return 8;
    case 2:
        return 9;
    case 3:
        return 20;
    case 4:
        return 21;
    case 5:
        return 22;
    case 6:
        return 23;
    default:
        return -1;
    }
}

TANK_REGISTER_COMPONENT(ObjectBuffer)
