/*
 * Lays out a UI tree and draws it as a flat list. Rebuild walks the nodes from the canvas down,
 * each Frame handing its rectangle, alpha, clip and touch flags to the children, and appends one
 * Item per enabled graphic in draw order. Draw then plays that list forwards, while
 * EventSystem::Raycast rebuilds it and reads it backwards. Items refer to clips by index, so the
 * two lists belong to the same Rebuild and both are replaced by the next. Only a root canvas
 * registers with the render server and event system; a nested one is laid out by the outer canvas.
 */
#include "runtime/ui/Canvas.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/io/Props.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RectMask.h"

#include <algorithm>
#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(Canvas);

namespace {

// Children of the canvas node count as depth 1, so a node at depth 64 is still laid out and one at
// 65 is left out with its whole subtree.
constexpr int kMaxDepth = 64;

} // namespace

// With a 1080 x 1920 reference and a 720 x 1600 screen the two ratios are 0.667 and 0.833. Expand
// takes the smaller, 0.667, and Size() then gives 1080 x 2400 canvas units.
float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
    // The lower bound of 1 keeps a zero or negative reference size from dividing by zero or
    // turning the scale negative.
    const float byWidth = screenWidth / std::max(1.0f, referenceResolution.x);
    const float byHeight = screenHeight / std::max(1.0f, referenceResolution.y);
    float s = byWidth;
    switch (scaleMode) {
    case ScaleMode::Expand: s = std::min(byWidth, byHeight); break;
    case ScaleMode::MatchWidth: s = byWidth; break;
    case ScaleMode::MatchHeight: s = byHeight; break;
    }
    // Size and ScreenToCanvas divide by this, so it must stay above zero even for a screen of zero
    // width or height.
    return s > 1e-6f ? s : 1e-6f;
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(Screen::width, Screen::height);
}

Vec2 Canvas::Size(int screenWidth, int screenHeight) const {
    const float s = ScaleFactor(screenWidth, screenHeight);
    return {screenWidth / s, screenHeight / s};
}

Vec2 Canvas::Size() const {
    return Size(Screen::width, Screen::height);
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) const {
    const float s = ScaleFactor();
    // The y axis flips here. At scale 0.5 on a screen 960 high, pixel (270, 240) becomes canvas
    // point (540, 1440), and CanvasToScreen takes it back.
    return {pixels.x / s, (Screen::height - pixels.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    const float s = ScaleFactor();
    return {canvasPoint.x * s, Screen::height - canvasPoint.y * s};
}

UiRect Canvas::RootRect() const {
    const Vec2 size = Size();
    UiRect r;
    r.size = size;
    // Local coordinates are centred on the rectangle, and the translation by half the size moves
    // its lower left corner to the canvas origin: for 1080 x 1920, local (-540, -960) lands on (0,
    // 0).
    r.min = size * -0.5f;
    r.toCanvas.tx = size.x * 0.5f;
    r.toCanvas.ty = size.y * 0.5f;
    return r;
}

Canvas* Canvas::RootOf(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        Canvas* c = n->GetComponent<Canvas>();
        // A nested canvas is passed over and the climb goes on to the outermost one.
        if (c != nullptr && c->IsRootCanvas()) {
            return c;
        }
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode()->Parent(); n != nullptr; n = n->Parent()) {
        if (n->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::Load(const Props& props) {
    referenceResolution = props.Vector2("referenceResolution", referenceResolution);
    if (props.Has("scaleMode")) {
        const std::string mode = props.String("scaleMode");
        if (mode == "expand") {
            scaleMode = ScaleMode::Expand;
        } else if (mode == "width") {
            scaleMode = ScaleMode::MatchWidth;
        } else if (mode == "height") {
            scaleMode = ScaleMode::MatchHeight;
        } else {
            props.Bad("scaleMode", "\"expand\", \"width\" or \"height\"");
        }
    }
    sortingOrder = props.Int("sortingOrder", sortingOrder);
}

void Canvas::OnEnable() {
    // The answer is stored so that OnDisable undoes exactly what was done here, even if the node
    // has since moved below another canvas or out from under one.
    registered = IsRootCanvas();
    if (registered) {
        GetScene()->System<RenderServer>().Add(this);
        GetScene()->System<EventSystem>().AddCanvas(this);
    }
}

void Canvas::OnDisable() {
    if (registered) {
        GetScene()->System<RenderServer>().Remove(this);
        GetScene()->System<EventSystem>().RemoveCanvas(this);
        registered = false;
    }
}

void Canvas::Rebuild(int screenWidth, int screenHeight) {
    // Clearing the lists makes references from an earlier Items() or Clips() call stale, so
    // callers read them again after each Rebuild.
    items.clear();
    clips.clear();
    builtWidth = screenWidth;
    builtHeight = screenHeight;
    const Vec2 size = Size(screenWidth, screenHeight);
    Frame root;
    root.rect.size = size;
    root.rect.min = size * -0.5f;
    root.rect.toCanvas.tx = size.x * 0.5f;
    root.rect.toCanvas.ty = size.y * 0.5f;
    const Node& self = *GetNode();
    // The canvas node's own graphics and groups count, its own transform does not.
    for (const auto& c : self.Components()) {
        // Groups are gathered in a pass of their own, because a group may come after a graphic in
        // the component list and must still fade and gate it.
        if (c->IsDestroyed() || !c->Enabled()) continue;
        if (const auto* group = c->As<CanvasGroup>()) {
            root.alpha *= group->alpha;
            root.raycast = root.raycast && group->blocksRaycasts;
            root.interactable = root.interactable && group->interactable;
        }
    }
    for (const auto& c : self.Components()) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        if (auto* graphic = c->As<Graphic>()) {
            items.push_back({graphic, root.rect, root.alpha, -1, root.raycast, root.interactable});
        }
    }
    for (const auto& child : self.Children()) {
        if (child->ActiveSelf() && !child->IsDestroyed()) {
            Visit(*child, root, 1);
        }
    }
}

// A node adds its own graphics before visiting its children, which is what puts children over
// their parent and later siblings over earlier ones.
void Canvas::Visit(const Node& node, const Frame& parent, int depth) {
    if (depth > kMaxDepth) {
        return;
    }
    const RectTransform* rectTransform = nullptr;
    Frame frame;
    frame.alpha = parent.alpha;
    frame.clip = parent.clip;
    frame.raycast = parent.raycast;
    frame.interactable = parent.interactable;
    bool masks = false;
    for (const auto& c : node.Components()) {
        if (c->IsDestroyed()) continue;
        if (const auto* rt = c->As<RectTransform>()) {
            rectTransform = rt;
        } else if (const auto* group = c->As<CanvasGroup>()) {
            if (group->Enabled()) {
                frame.alpha *= group->alpha;
                frame.raycast = frame.raycast && group->blocksRaycasts;
                frame.interactable = frame.interactable && group->interactable;
            }
        } else if (c->As<RectMask>() != nullptr && c->Enabled()) {
            // Only noted here: the mask's rectangle is not known until the whole component list
            // has been searched for a RectTransform.
            masks = true;
        }
    }
    frame.rect = ChildUiRect(parent.rect, node, rectTransform);
    for (const auto& c : node.Components()) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        if (auto* graphic = c->As<Graphic>()) {
            // The node's own graphics still carry the parent's clip; a mask on this node affects
            // its children only.
            items.push_back({graphic, frame.rect, frame.alpha, frame.clip, frame.raycast, frame.interactable});
        }
    }
    if (masks) {
        const UiRect& r = frame.rect;
        const Vec2 corners[4] = {r.toCanvas.Apply(r.min), r.toCanvas.Apply({r.min.x + r.size.x, r.min.y}),
                                 r.toCanvas.Apply(r.min + r.size), r.toCanvas.Apply({r.min.x, r.min.y + r.size.y})};
        // The clip is the box around the four transformed corners, so a rotated mask clips to its
        // bounds: a 100 unit square turned 45° clips to a square of about 141 units.
        Clip clip{corners[0], corners[0]};
        for (const Vec2& p : corners) {
            clip.min = {std::min(clip.min.x, p.x), std::min(clip.min.y, p.y)};
            clip.max = {std::max(clip.max.x, p.x), std::max(clip.max.y, p.y)};
        }
        // Nested masks intersect. An outer clip spanning x 0 to 100 and an inner one spanning 50
        // to 200 leave 50 to 100. If they do not overlap, min exceeds max and Contains rejects
        // every point.
        if (parent.clip >= 0) {
            const Clip& outer = clips[static_cast<size_t>(parent.clip)];
            clip.min = {std::max(clip.min.x, outer.min.x), std::max(clip.min.y, outer.min.y)};
            clip.max = {std::min(clip.max.x, outer.max.x), std::min(clip.max.y, outer.max.y)};
        }
        // This must follow the block above, since growing the vector may move its elements and
        // leave the reference to the outer clip dangling.
        clips.push_back(clip);
        frame.clip = static_cast<int>(clips.size()) - 1;
    }
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf() && !child->IsDestroyed()) {
            Visit(*child, frame, depth + 1);
        }
    }
}

void Canvas::Draw(Renderer& renderer, const RenderView& view) {
    // The layout uses the view's size, which may differ from the Screen size that hit tests
    // rebuild with.
    Rebuild(view.width, view.height);
    const float s = ScaleFactor(view.width, view.height);
    Affine2 canvasToScreen;
    // Same mapping as CanvasToScreen, in matrix form: with s 0.5 and a view 960 high, canvas y
    // 1440 gives -720 + 960 = 240.
    canvasToScreen.a = s;
    canvasToScreen.d = -s;
    canvasToScreen.ty = static_cast<float>(view.height);
    int currentClip = -1;
    for (const Item& item : items) {
        // Fully faded graphics are skipped for drawing but remain in the list, so they can still
        // take touches unless raycasts are turned off.
        if (item.alpha <= 0.0f) {
            continue;
        }
        if (item.clip != currentClip) {
            currentClip = item.clip;
            if (currentClip < 0) {
                renderer.SetClip(nullptr);
            } else {
                const Clip& c = clips[static_cast<size_t>(currentClip)];
                // The pixel rectangle starts at its top edge, which is the clip's upper y in
                // canvas units, hence max.y and not min.y.
                const PixelRect px{c.min.x * s, view.height - c.max.y * s, (c.max.x - c.min.x) * s,
                                   (c.max.y - c.min.y) * s};
                renderer.SetClip(&px);
            }
        }
        UiDrawContext context;
        context.toScreen = canvasToScreen * item.rect.toCanvas;
        context.min = item.rect.min;
        context.size = item.rect.size;
        context.alpha = item.alpha;
        context.canvasScale = s;
        item.graphic->DrawUi(renderer, context);
    }
    // The clip is renderer state that outlasts this call, so it is cleared before the next
    // drawable uses the renderer.
    if (currentClip >= 0) {
        renderer.SetClip(nullptr);
    }
}

} // namespace rt
