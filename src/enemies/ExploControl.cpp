/*
 * Plays an explosion's sound, schedules its own destruction and clones its parts, at once or
 * through a timed routine for each delayed part.
 */
#include "enemies/ExploControl.h"

#include "audio/BKMusic.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <glm/gtc/quaternion.hpp>

void ExploControl::start() {
    platform::Log::info("播放爆炸音效");
    BKMusic::Play(kSound);
    world().destroy(entity(), kLifeSeconds);
    for (std::size_t i = 0; i < ambientEmitters.size(); ++i) {
        const ExplosionPart& part = ambientEmitters[i];
        if (!part.partTemplate) {
            platform::Log::error("ExploControl on '{}': ambientEmitters[{}] has no partTemplate; "
                                 "part skipped",
                                 entity().path(), i);
            continue;
        }
        // A part due with or after the destruction would race it; it never shows.
        if (part.delay >= kLifeSeconds) continue;
        // With a life of 0.5 s, a delay of 0 clones the part now, 0.3 waits in a routine and 0.5
        // has been skipped above.
        if (part.delay <= 0.0f)
            clonePart(part);
        else
            startRoutine(emitLater(i));
    }
}

// Takes an index, not a reference: a coroutine stores a reference parameter as a reference, which
// would dangle if the list reallocated during the wait.
platform::Routine ExploControl::emitLater(std::size_t part) {
    co_await platform::waitSeconds(ambientEmitters[part].delay);
    clonePart(ambientEmitters[part]);
}

void ExploControl::clonePart(const ExplosionPart& part) {
    const platform::Entity* proto = part.partTemplate.get();
    // Checked again because the template may have gone during the wait.
    if (!proto) return;
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, part.yOffset, 0.0f);
    world().instantiate(*proto, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TANK_REGISTER_COMPONENT(ExploControl)
