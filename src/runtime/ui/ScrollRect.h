#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/input/PointerHandler.h"
#include "runtime/ui/Signal.h"
#include "runtime/ui/UiRectChain.h"

#include <string>

namespace rt {

class Node;

// Drags its content inside its viewport. Clamped keeps the content covering the viewport (a
// content smaller than the viewport stays where its pivot puts it); Elastic lets it overshoot
// while dragged and springs back; Unrestricted lets it go anywhere. With inertia the content
// glides on after release, slowing by decelerationRate per second. Scrolling runs on real time.
// The content's position is its node's local position, so code may also set it directly.
//
// Template properties:
//   "content":          "Viewport/Content"   child path
//   "viewport":         "Viewport"           child path; "" or missing: this node's rectangle
//   "horizontal": true, "vertical": true
//   "movementType":     "clamped" | "elastic" | "unrestricted"
//   "inertia":          true
//   "decelerationRate": 0.135                share of the speed kept after one second
//   "elasticity":       0.1                  seconds to spring back (about)
class ScrollRect : public Component, public PointerHandler {
public:
    enum class Movement { Unrestricted, Clamped, Elastic };

    std::string contentPath = "Viewport/Content";
    std::string viewportPath = "Viewport";
    bool horizontal = true;
    bool vertical = true;
    Movement movementType = Movement::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float elasticity = 0.1f;
    Signal<Vec2> onValueChanged;

    Node* Content() const;
    Node* Viewport() const;
    Vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }
    // 0..1 per axis: 0 shows the content's left / bottom end, 1 its right / top end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 normalized);

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    // A wheel step moves the content wheelStep canvas units (vertical views; else horizontal).
    void OnScroll(const PointerEventData& e) override;
    float wheelStep = 120.0f;

    void Load(const Props& props) override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
    };
    // Content and viewport in canvas units, the content widened to the viewport where smaller.
    bool MeasureBounds(Bounds& content, Bounds& view) const;
    bool MeasureBounds(const Node* contentNode, Bounds& content, Bounds& view) const;
    // How far the content must move (canvas units) to be back in bounds after moving by `delta`.
    Vec2 Offset(Vec2 delta) const;
    Vec2 Offset(const Node* contentNode, Vec2 delta) const;
    // Moves the content by a canvas-unit vector.
    void MoveContent(Vec2 canvasDelta);
    void MoveContent(Node* content, Vec2 canvasDelta);

    Vec2 velocity;          // canvas units per second
    bool dragging = false;
    Vec2 lastCanvasPosition;
    bool hasLastPosition = false;
    Vec2 dragMoved;         // canvas units moved by drags since the last LateUpdate
    // Measured every frame: the paths and the walks to the canvas are kept while the tree stays.
    mutable CachedFind contentFind;
    mutable CachedFind viewportFind;
    mutable UiRectChain viewChain;
    mutable UiRectChain contentChain;
    mutable UiRectChain parentChain;
};

} // namespace rt
