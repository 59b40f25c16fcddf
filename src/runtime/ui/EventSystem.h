#pragma once

#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/core/Scene.h"

#include <map>
#include <string>
#include <vector>

namespace rt {

class Canvas;
class Component;
class Graphic;
class InputField;
class Node;
class PointerHandler;
struct PointerEventData;

// Delivers pointer input (mouse and fingers alike) to the UI: each frame, after LateUpdate, it
// takes the frame's pointer samples and sends pointer down, begin drag, drag, end drag, up and
// click. A touch lands on the top-most graphic with raycastTarget under it (canvases by sorting
// order, then the reverse of the draw order); the handlers are the PointerHandler components of
// the nearest node at or above it that has any. Drags go to the nearest handler at or above it
// that takes drags, once the pointer has moved dragThreshold canvas units. A click needs the
// release over the same handler and no drag. Non-interactable handlers, and everything under a
// non-interactable canvas group, still block the touch but hear nothing.
//
// It also installs the driver's `tap PATH` (press and release at the centre of the widget,
// through the same hit test) and `type TEXT` (into the input field that has the focus).
class EventSystem : public SceneSystem {
public:
    struct Hit {
        Canvas* canvas = nullptr;
        Graphic* graphic = nullptr;
        Node* node = nullptr;
        Vec2 canvasPoint;
        bool interactable = true;
    };

    explicit EventSystem(Scene& scene);

    float dragThreshold = 10.0f;   // canvas units

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // The top-most graphic under a point in screen pixels; false when the point is over no UI.
    bool Raycast(Vec2 screenPixels, Hit& hit);
    bool IsOverUi(Vec2 screenPixels) { Hit h; return Raycast(screenPixels, h); }
    // Whether the pointer went down over the UI (driving code ignores such touches).
    bool PressBeganOverUi(int pointerId) const;

    // Pointer events now, in screen pixels (the frame's samples come here too).
    void Press(int pointerId, Vec2 screenPixels);
    void Move(int pointerId, Vec2 screenPixels);
    void Release(int pointerId, Vec2 screenPixels);
    // A mouse wheel over a point: to the handler a drag starting there would go to.
    void Scroll(Vec2 screenPixels, float steps);

    // Presses and releases at the centre of `node`'s rectangle; "" or why not.
    std::string Tap(Node& node, bool press = true);

    void SetFocus(InputField* field);
    InputField* Focus() const;

    void PostLateUpdate() override;
    void OnComponentDestroyed(Component* component) override;

private:
    struct PointerState {
        bool down = false;
        bool overUi = false;
        bool dragging = false;
        Handle<Canvas> canvas;
        Vec2 pressCanvas;
        Vec2 lastCanvas;
        std::vector<Handle<Component>> press;   // handlers that got the down
        Handle<Component> drag;                  // where a drag would go
    };

    Vec2 ToCanvas(const PointerState& state, Vec2 screenPixels) const;
    // A press whose hit test is done (`over`: whether it found UI, `hit`: what).
    void PressOver(int pointerId, Vec2 screenPixels, bool over, const Hit& hit);
    void Deliver(const std::vector<Handle<Component>>& handlers, void (*call)(PointerHandler*, const PointerEventData&),
                 const PointerEventData& e);

    std::vector<Canvas*> canvases;
    std::map<int, PointerState> pointers;
    Handle<Component> focus;
};

} // namespace rt
