/*
 * Forwards a component's requests to the world of its entity, passing the component along so that
 * scheduled calls and routines are tied to it. These calls go through entity_, which is null until
 * Entity::attach sets it, so a component's constructor must not make them. setEnabled does check
 * for null and then just keeps the flag.
 */
#include "platform/core/Component.h"

#include "platform/core/Entity.h"
#include "platform/core/World.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return entity_->transform(); }
World& Component::world() const { return entity_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!entity_ || !entity_->live_ || isDestroying()) return;
    if (enabled && entity_->activeInHierarchy())
        world().enableComponent(*this);
    else if (!enabled && running_)
        world().disableComponent(*this);
}

// An enabled component under an inactive entity gives false, because running_ is tested and not
// enabled_.
bool Component::isActiveAndEnabled() const { return running_ && !isDestroying(); }

bool Component::onMessage(std::string_view, const MessageArg&) { return false; }

void Component::invoke(std::string_view name, float delay, std::function<void()> fn) {
    world().schedule(*this, name, delay, 0.0, std::move(fn));
}

void Component::invokeRepeating(std::string_view name, float delay, float rate,
                                std::function<void()> fn) {
    // invoke passes 0 for a single call, so a rate of 0 or less goes as -1 to stay distinct; 0.5
    // passes unchanged.
    world().schedule(*this, name, delay, rate > 0.0f ? rate : -1.0, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) { world().cancelScheduled(*this, name); }
void Component::cancelInvoke() { world().cancelAllScheduled(*this); }
bool Component::isInvoking(std::string_view name) const { return world().isScheduled(*this, name); }
bool Component::isInvoking() const { return world().hasScheduled(*this); }

RoutineId Component::startRoutine(Routine routine) {
    return world().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) { world().stopRoutine(*this, id); }
void Component::stopAllRoutines() { world().stopAllRoutines(*this); }

} // namespace platform
