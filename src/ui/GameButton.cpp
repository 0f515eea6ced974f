/*
 * Each of the three pointer handlers passes its own pair of lists to run, which sends the
 * configured messages in list order and then invokes the code listeners.
 */
#include "ui/GameButton.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/PointerEvent.h"

unsigned GameButton::pointerEvents() const {
    return platform::kPointerDown | platform::kPointerUp | platform::kPointerEnter;
}

void GameButton::run(const std::vector<EventBinding>& calls, const platform::UiEvent<>& listeners) {
    // A binding whose target is gone is skipped, and the remaining bindings and the listeners
    // still run.
    for (const EventBinding& call : calls)
        if (platform::Entity* target = call.target.get()) target->sendMessage(call.method);
    listeners.invoke();
}

void GameButton::onPointerDown(const platform::PointerEvent&) {
    run(onPointerDownCalls, onPointerDownEvent);
}
void GameButton::onPointerUp(const platform::PointerEvent&) {
    run(onPointerUpCalls, onPointerUpEvent);
}
void GameButton::onPointerEnter(const platform::PointerEvent&) {
    run(onPointerEnterCalls, onPointerEnterEvent);
}

TANK_REGISTER_COMPONENT(GameButton)
