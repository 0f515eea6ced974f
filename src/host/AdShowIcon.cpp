#include "host/AdShowIcon.h"

#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"

TANK_REGISTER_COMPONENT(AdShowIcon)

void AdShowIcon::start() {
    ClientIdeSystem::Control(
        "onChannelInfo",
        [this](const ChannelObj& options) {
            // Hidden ones count too: an earlier answer may have hidden them.
            for (AdShowIcon* c : world().findComponents<AdShowIcon>(true))
                c->entity().setActive(options.showAdIcon);
        },
        this);
}
