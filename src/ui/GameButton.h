#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

#include <string>
#include <vector>

// A configured call: the named message sent to an entity.
struct EventBinding {
    template <class V>
    void describe(V& v) {
        v("target", target);
        v("method", method);
    }
    platform::Ref<platform::Entity> target;
    std::string method;
};

// Raw pointer events for buttons that need them: press, release and enter each run their
// configured bindings and code listeners.
class GameButton : public platform::Component, public platform::PointerHandler {
    TANK_COMPONENT(GameButton)
public:
    template <class V>
    void describe(V& v) {
        v("onPointerDown", onPointerDownCalls);
        v("onPointerUp", onPointerUpCalls);
        v("onPointerEnter", onPointerEnterCalls);
    }
    unsigned pointerEvents() const override;
    void onPointerDown(const platform::PointerEvent&) override;
    void onPointerUp(const platform::PointerEvent&) override;
    void onPointerEnter(const platform::PointerEvent&) override;

    std::vector<EventBinding> onPointerDownCalls;
    std::vector<EventBinding> onPointerUpCalls;
    std::vector<EventBinding> onPointerEnterCalls;
    platform::UiEvent<> onPointerDownEvent;
    platform::UiEvent<> onPointerUpEvent;
    platform::UiEvent<> onPointerEnterEvent;

private:
    static void run(const std::vector<EventBinding>& calls, const platform::UiEvent<>& listeners);
};
