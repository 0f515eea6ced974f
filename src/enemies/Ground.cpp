/*
 * Picks one of the first kLooks materials from the current level id and hands the renderer the
 * shared instance that RenderCache returns; a failed check logs and leaves the material alone.
 */
#include "enemies/Ground.h"

#include "battle/GameLevel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/RenderCache.h"
#include "platform/render/Renderer.h"

#include <cassert>

using platform::Log;

void Ground::start() {
    platform::Renderer* render = entity().getComponent<platform::Renderer>();
    assert(render && "Ground needs a renderer on its own entity");
    if (!render) {
        Log::error("Ground on '{}': no renderer on the entity; material unchanged",
                   entity().path());
        return;
    }
    if (static_cast<int>(mats.size()) < kLooks) {
        Log::error("Ground on '{}': field 'mats' holds {} materials, {} needed; material unchanged",
                   entity().path(), mats.size(), kLooks);
        return;
    }
    const int level = GameLevel::current_level_id;
    // An id of 0 would give -1 % 4 = -1 below, which turns into a huge index once cast to
    // std::size_t.
    if (level <= 0) {
        Log::error("Ground on '{}': GameLevel.current_level_id is {}, levels count from 1; "
                   "material unchanged",
                   entity().path(), level);
        return;
    }
    // Level 4 takes slot 3, level 5 wraps to slot 0 and level 6 takes slot 1.
    const auto& desc = mats[static_cast<std::size_t>((level - 1) % kLooks)];
    render->setSharedMaterial(world().service<platform::RenderCache>().material(desc));
}

TANK_REGISTER_COMPONENT(Ground)
