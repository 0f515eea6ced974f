/*
 * Times a pooled effect's return; the name "DestroyThis" must match in both calls for the cancel
 * to find the pending one.
 */
#include "enemies/Fragment.h"

#include "battle/ObjectBuffer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"

void Fragment::onEnable() {
    cancelInvoke("DestroyThis");
    invoke("DestroyThis", kLifeSeconds, [this] { DestroyThis(); });
}

void Fragment::DestroyThis() { ObjectBuffer::DestroyBufferObject(&entity()); }

TANK_REGISTER_COMPONENT(Fragment)
