/*
 * Works out where UI nodes lie on the canvas. ResolveUiRect walks from a node up to the topmost
 * canvas, collecting each node's parts with FindUiParts, then goes back down applying ChildUiRect
 * at each level. The RectTransform methods build on that result and fall back to the node's local
 * values when there is no canvas above. Nothing is cached, so a result holds only until a node on
 * the path changes.
 */
#include "runtime/ui/RectTransform.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/io/Props.h"
#include "runtime/ui/Canvas.h"

#include <cstring>
#include <vector>

namespace rt {

RT_REGISTER_COMPONENT(RectTransform);

namespace {

struct AnchorPreset {
    const char* name;
    Vec2 min;
    Vec2 max;
};

// Each entry is name, min, max, measured from the parent's bottom left, so y = 1 is the top edge.
constexpr AnchorPreset kPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},     {"stretch", {0.0f, 0.0f}, {1.0f, 1.0f}},
    {"top", {0.5f, 1.0f}, {0.5f, 1.0f}},        {"bottom", {0.5f, 0.0f}, {0.5f, 0.0f}},
    {"left", {0.0f, 0.5f}, {0.0f, 0.5f}},       {"right", {1.0f, 0.5f}, {1.0f, 0.5f}},
    {"topLeft", {0.0f, 1.0f}, {0.0f, 1.0f}},    {"topRight", {1.0f, 1.0f}, {1.0f, 1.0f}},
    {"bottomLeft", {0.0f, 0.0f}, {0.0f, 0.0f}}, {"bottomRight", {1.0f, 0.0f}, {1.0f, 0.0f}},
    {"topStretch", {0.0f, 1.0f}, {1.0f, 1.0f}}, {"bottomStretch", {0.0f, 0.0f}, {1.0f, 0.0f}},
    {"leftStretch", {0.0f, 0.0f}, {0.0f, 1.0f}}, {"rightStretch", {1.0f, 0.0f}, {1.0f, 1.0f}},
};

} // namespace

UiRect ChildUiRect(const UiRect& parent, const Node& child, const RectTransform* rect) {
    Vec2 amin{0.5f, 0.5f};
    Vec2 amax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 delta{};
    if (rect != nullptr) {
        amin = rect->anchorMin;
        amax = rect->anchorMax;
        pivot = rect->pivot;
        delta = rect->sizeDelta;
    } else {
        // Without a rect transform the node takes the full stretch with no extra size.
        amin = {0.0f, 0.0f};
        amax = {1.0f, 1.0f};
    }
    UiRect out;
    // Anchors 0 and 1 in a parent 1000 wide with a delta of -40 give a width of 960. Equal anchors
    // leave just the delta.
    out.size = {parent.size.x * (amax.x - amin.x) + delta.x, parent.size.y * (amax.y - amin.y) + delta.y};
    out.min = {-pivot.x * out.size.x, -pivot.y * out.size.y};
    // On a stretched axis the reference point lies between the anchors at the pivot's fraction;
    // with equal anchors the pivot drops out.
    const Vec2 anchorPoint{parent.min.x + parent.size.x * (amin.x + (amax.x - amin.x) * pivot.x),
                           parent.min.y + parent.size.y * (amin.y + (amax.y - amin.y) * pivot.y)};
    Affine2 local = child.LocalMatrix();
    // Only the translation is shifted, so the node's rotation and scale still act about its pivot,
    // the local origin.
    local.tx += anchorPoint.x;
    local.ty += anchorPoint.y;
    out.toCanvas = parent.toCanvas * local;
    return out;
}

// Takes the first live component of each kind in a single pass. The canvas argument is reset to
// null first, so the caller need not clear it.
const RectTransform* FindUiParts(const Node& node, const Canvas*& canvas) {
    canvas = nullptr;
    const RectTransform* rect = nullptr;
    for (const auto& c : node.Components()) {
        if (c->IsDestroyed()) continue;
        if (canvas == nullptr) canvas = c->As<Canvas>();
        if (rect == nullptr) rect = c->As<RectTransform>();
    }
    return rect;
}

bool ResolveUiRect(const Node& node, UiRect& out) {
    // One walk to the root: the root canvas is the topmost node with a canvas, and the
    // rectangle is built down from it. Called many times a frame, so no allocation for the
    // usual depths and one look at each node's components.
    struct Link {
        const Node* node;
        const RectTransform* rect;
    };
    constexpr size_t kInlineDepth = 48;
    Link inlineChain[kInlineDepth];
    std::vector<Link> deepChain;
    size_t depth = 0;
    size_t canvasAt = 0;
    const Canvas* canvas = nullptr;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        const Canvas* foundCanvas = nullptr;
        const RectTransform* foundRect = FindUiParts(*n, foundCanvas);
        if (foundCanvas != nullptr) {
            // Overwritten at each higher canvas, so the topmost one wins and a nested canvas is
            // treated like an ordinary node.
            canvas = foundCanvas;
            canvasAt = depth;
        }
        const Link link{n, foundRect};
        if (depth < kInlineDepth) {
            inlineChain[depth] = link;
        } else {
            // The first link past the inline array copies all 48 earlier ones over, so that
            // deepChain alone then holds the whole path in order.
            if (deepChain.empty()) deepChain.assign(inlineChain, inlineChain + kInlineDepth);
            deepChain.push_back(link);
        }
        ++depth;
    }
    if (canvas == nullptr) {
        return false;
    }
    const Link* chain = deepChain.empty() ? inlineChain : deepChain.data();
    UiRect rect = canvas->RootRect();
    // Starts just below the canvas node, whose rectangle is RootRect itself. With the canvas at
    // index 3 it applies links 2, 1 and 0, the last being the node asked for. For the canvas node
    // itself the loop does not run.
    for (size_t i = canvasAt; i-- > 0;) {
        rect = ChildUiRect(rect, *chain[i].node, chain[i].rect);
    }
    out = rect;
    return true;
}

Vec2 RectTransform::AnchoredPosition() const {
    return GetNode()->LocalPosition().XY();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    GetNode()->SetLocalPosition(position);
}

bool RectTransform::Resolve(UiRect& out) const {
    return ResolveUiRect(*GetNode(), out);
}

Vec2 RectTransform::Size() const {
    // Anchored at one point the parent adds nothing (its size times 0): no walk to the canvas.
    if (anchorMin.x == anchorMax.x && anchorMin.y == anchorMax.y) {
        // Adding 0.0f turns a negative zero into a positive one, as the full sum in ChildUiRect
        // would.
        return {sizeDelta.x + 0.0f, sizeDelta.y + 0.0f};
    }
    UiRect r;
    return Resolve(r) ? r.size : sizeDelta;
}

Vec2 RectTransform::CanvasPosition() const {
    UiRect r;
    // The local origin is the pivot, so mapping the zero point gives the pivot on the canvas.
    return Resolve(r) ? r.toCanvas.Apply({}) : AnchoredPosition();
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    UiRect r;
    if (!Resolve(r)) {
        SetAnchoredPosition(canvasPoint);
        return;
    }
    // Move by the difference, seen in the parent's frame.
    const Vec2 now = r.toCanvas.Apply({});
    const Affine2 parentToCanvas = [&] {
        Affine2 m = r.toCanvas;
        const Affine2 local = GetNode()->LocalMatrix();
        // Taking the node's own matrix off the right leaves the parent's, shifted by the anchor
        // point. That shift does not matter, as only a direction is mapped back through it.
        return m * local.Inverse();
    }();
    // Under a parent scaled by 2, a canvas move of 100 becomes a local move of 50.
    const Vec2 deltaInParent = parentToCanvas.Inverse().ApplyVector(canvasPoint - now);
    const Vec3 p = GetNode()->LocalPosition();
    GetNode()->SetLocalPosition(Vec3{p.x + deltaInParent.x, p.y + deltaInParent.y, p.z});
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    UiRect r;
    return Resolve(r) ? r.CanvasToLocal(canvasPoint) : canvasPoint;
}

void RectTransform::Load(const Props& props) {
    if (props.Has("anchor")) {
        const std::string preset = props.String("anchor");
        bool found = false;
        for (const AnchorPreset& p : kPresets) {
            if (preset == p.name) {
                anchorMin = p.min;
                anchorMax = p.max;
                found = true;
            }
        }
        if (!found) {
            props.Bad("anchor", "center, stretch, top, bottom, left, right, topLeft, topRight, bottomLeft, "
                                "bottomRight, topStretch, bottomStretch, leftStretch or rightStretch");
        }
    }
    // Read after the preset, so explicit anchors override it one by one: "top" with an anchorMin
    // of [0, 1] keeps the preset's anchorMax.
    anchorMin = props.Vector2("anchorMin", anchorMin);
    anchorMax = props.Vector2("anchorMax", anchorMax);
    pivot = props.Vector2("pivot", pivot);
    sizeDelta = props.Vector2("size", sizeDelta);
    // Touches the node only when the property is given; otherwise its position stays as it was.
    if (props.Has("anchoredPosition")) {
        SetAnchoredPosition(props.Vector2("anchoredPosition", AnchoredPosition()));
    }
}

} // namespace rt
