#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/render/Drawable.h"
#include "runtime/ui/RectTransform.h"

#include <vector>

namespace rt {

class Graphic;
class Node;

// The root of a screen-space UI tree: it lays out its nodes, draws their graphics in hierarchy
// order (a later child over an earlier one, children over their parent) and tells the event
// system what lies under a point.
//
// Scaling: the canvas is designed at a reference size (1080 x 1920 portrait) and scaled by
// min(screen width / 1080, screen height / 1920) — "match width or height", whichever is tighter
// — so the reference rectangle always fits. The canvas then spans the whole screen: a taller phone
// (1080 x 2340) gets a 1080 x 2340 canvas, more vertical room, and widgets anchored to the top
// or bottom stay at the edges; a wider window gets more horizontal room. "scaleMode" "width" or
// "height" matches one side only.
//
// Canvas units have their origin at the bottom left, y up; screen pixels at the top left, y down.
// A canvas below another canvas is an ordinary node of the outer one.
//
// Template properties:
//   "referenceResolution": [1080, 1920]
//   "scaleMode":    "expand" | "width" | "height"
//   "sortingOrder": 0        canvases with a higher order draw over (and take touches before) lower
class Canvas : public Component, public Drawable {
public:
    enum class ScaleMode { Expand, MatchWidth, MatchHeight };

    // One graphic to draw, in draw order, with what its ancestors say about it.
    struct Item {
        Graphic* graphic = nullptr;
        UiRect rect;
        float alpha = 1.0f;        // product of the canvas groups above
        int clip = -1;             // index into Clips(), -1 none
        bool raycast = true;       // no canvas group above blocks raycasts off
        bool interactable = true;  // no canvas group above is non-interactable
    };
    // Axis-aligned clipping rectangles in canvas units (from RectMask).
    struct Clip {
        Vec2 min;
        Vec2 max;
        bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    };

    Vec2 referenceResolution{1080.0f, 1920.0f};
    ScaleMode scaleMode = ScaleMode::Expand;
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of that size (the current Screen by default).
    float ScaleFactor(int screenWidth, int screenHeight) const;
    float ScaleFactor() const;
    // The canvas in canvas units.
    Vec2 Size(int screenWidth, int screenHeight) const;
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 pixels) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // The canvas's own rectangle: the resolution starting point for its nodes.
    UiRect RootRect() const;
    // Not below another canvas.
    bool IsRootCanvas() const;
    // The root canvas at or above a node; null when it is not on one.
    static Canvas* RootOf(const Node& node);

    // Lays out the tree for a screen of that size and lists what to draw.
    void Rebuild(int screenWidth, int screenHeight);
    const std::vector<Item>& Items() const { return items; }
    const std::vector<Clip>& Clips() const { return clips; }

    void Load(const Props& props) override;
    void OnEnable() override;
    void OnDisable() override;

    Pass RenderPass() const override { return Pass::Screen; }
    float SortKey() const override { return static_cast<float>(sortingOrder); }
    void Draw(Renderer& renderer, const RenderView& view) override;

private:
    struct Frame {
        UiRect rect;
        float alpha = 1.0f;
        int clip = -1;
        bool raycast = true;
        bool interactable = true;
    };
    void Visit(const Node& node, const Frame& parent, int depth);

    std::vector<Item> items;     // kept between frames: rebuilding allocates nothing once warm
    std::vector<Clip> clips;
    int builtWidth = 0;
    int builtHeight = 0;
    bool registered = false;
};

} // namespace rt
