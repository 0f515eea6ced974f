#pragma once

#include "platform/ui/PointerEvent.h"

namespace platform {

// Answers pointer events; components inherit it beside Component. An event goes to the
// handlers of the nearest entity, from the element hit up through its ancestors, that has an
// active handler answering that kind (pointerEvents()), and stops there. Enter and exit go to
// every entity the pointer comes onto or leaves, from the element up to the first ancestor it
// shares with the other element. Down, up, click and drag are not sent into alpha groups
// that are not interactable.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The kinds answered, an OR of PointerEventKind bits.
    virtual unsigned pointerEvents() const = 0;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    // Down and up on the same element.
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    // The pointer moved while held; sent to the entity that took the press.
    virtual void onPointerDrag(const PointerEvent&) {}
};

} // namespace platform
