/*
 * Requests the channel options on start, turns the channel into one visibility flag through
 * HiddenOn, and applies it to every AdShowTurn entity in the world.
 */
#include "host/AdShowTurn.h"

#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"

TANK_REGISTER_COMPONENT(AdShowTurn)

bool AdShowTurn::HiddenOn(Channel channel) {
    return channel == Channel::oppo || channel == Channel::oppo_rpk ||
           channel == Channel::oppo_o_rpk;
}

void AdShowTurn::start() {
    ClientIdeSystem::Control(
        "onChannelInfo",
        [this](const ChannelObj& options) {
            const bool show = !HiddenOn(options.initChannel);
            // Hidden entities are included so that they can be shown again.
            for (AdShowTurn* c : world().findComponents<AdShowTurn>(true))
                c->entity().setActive(show);
        },
        this);
}
