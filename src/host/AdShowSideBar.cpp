/*
 * Requests the channel options on start and applies showSideCard to every AdShowSideBar entity in
 * the world.
 */
#include "host/AdShowSideBar.h"

#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"

TANK_REGISTER_COMPONENT(AdShowSideBar)

void AdShowSideBar::start() {
    ClientIdeSystem::Control(
        "onChannelInfo",
        [this](const ChannelObj& options) {
            // Passing true includes entities an earlier answer may have hidden.
            for (AdShowSideBar* c : world().findComponents<AdShowSideBar>(true))
                c->entity().setActive(options.showSideCard);
        },
        this);
}
