#pragma once

#include "runtime/core/Math.h"

namespace rt {

// One pointer (mouse or finger) event as the UI sees it, in canvas units.
struct PointerEventData {
    Vec2 position;        // where the pointer is now
    Vec2 pressPosition;   // where it went down
    Vec2 delta;           // movement since the last event
    int pointerId = 0;    // 0 mouse, else the finger's id
    float scroll = 0.0f;  // OnScroll: wheel steps, positive away from the user (toward the top)
};

// Implemented by components that take pointer input (buttons, scroll views, the joystick).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    // A mouse wheel over the handler (it goes to the same handler a drag would).
    virtual void OnScroll(const PointerEventData& /*e*/) {}
    // A disabled button still blocks the pointer but does not react.
    virtual bool Interactable() const { return true; }
    // False lets a drag that starts on this handler go to the nearest one above that takes drags
    // (a button inside a scroll view leaves the scrolling to the view).
    virtual bool HandlesDrag() const { return true; }
};

} // namespace rt
