#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace rt {

class Canvas;
class Node;

// A UI node's rectangle as resolved now. Local coordinates have their origin at the node's pivot,
// y up; `toCanvas` maps them to canvas units (origin at the canvas's bottom left, y up).
struct UiRect {
    Affine2 toCanvas;
    Vec2 min;      // local bottom left corner
    Vec2 size;     // canvas units, before the node's own scale

    Vec2 CanvasCentre() const { return toCanvas.Apply(min + size * 0.5f); }
    Vec2 CanvasToLocal(Vec2 canvasPoint) const { return toCanvas.Inverse().Apply(canvasPoint); }
    bool ContainsLocal(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool Contains(Vec2 canvasPoint) const { return ContainsLocal(CanvasToLocal(canvasPoint)); }
};

// Where a UI node sits inside its parent's rectangle: anchors, pivot, offset and size.
//
// The anchors pick a point or a stretch of the parent's rectangle (0..1 from its bottom left);
// the node's local position (x, y) is the offset of its pivot from that anchor point, so moving or
// tweening the node's local position moves the widget. The size is the stretch of the anchors plus
// `sizeDelta` (with both anchors at one point it is just sizeDelta). The node's euler z and scale
// turn and scale the rectangle about the pivot. A node under a canvas without a rect transform
// fills its parent's rectangle, centred.
//
// Template properties (canvas units; the reference canvas is 1080 x 1920):
//   "anchor":      "center" | "stretch" | "top" | "bottom" | "left" | "right" | "topLeft" |
//                  "topRight" | "bottomLeft" | "bottomRight" | "topStretch" | "bottomStretch" |
//                  "leftStretch" | "rightStretch"       a preset for anchorMin/anchorMax
//   "anchorMin":   [0.5, 0.5]
//   "anchorMax":   [0.5, 0.5]
//   "pivot":       [0.5, 0.5]
//   "size":        [100, 100]      sizeDelta
//   "anchoredPosition": [x, y]     the same as the node's "position"
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // The rectangle now (walks up to the canvas); false when the node is under no canvas.
    bool Resolve(UiRect& out) const;
    // The resolved size (canvas units, before the node's scale); sizeDelta under no canvas.
    Vec2 Size() const;
    // The pivot in canvas units, and moving the node so that its pivot lands on a canvas point.
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 canvasPoint);
    // A canvas point in the node's local coordinates (origin at the pivot).
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;

    void Load(const Props& props) override;
};

// The node's rect transform and canvas (null where there is none), skipping those being destroyed.
const RectTransform* FindUiParts(const Node& node, const Canvas*& canvas);
// The rectangle of `child` inside its parent's resolved rectangle.
UiRect ChildUiRect(const UiRect& parent, const Node& child, const RectTransform* rect);
// Any node under a canvas; false when there is none above it.
bool ResolveUiRect(const Node& node, UiRect& out);

} // namespace rt
