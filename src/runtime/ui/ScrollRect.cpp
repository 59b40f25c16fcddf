/*
 * Moves a content node behind a viewport in answer to drags, wheel steps and leftover speed. The
 * pointer handlers move the content at once; LateUpdate turns the distance dragged since the last
 * frame into a velocity and, after release, glides on or springs back. These paths share two
 * helpers: Offset tells how far the content would lie out of bounds, and MoveContent applies a
 * canvas-unit step to the node. The position is kept in the node alone and measured afresh, so a
 * move made by other code is picked up on the next update.
 */
#include "runtime/ui/ScrollRect.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(ScrollRect);

namespace {

// Decay by a factor never reaches zero by itself, so a glide needs a speed at which it ends.
constexpr float kStopSpeed = 1.0f;   // canvas units per second: slower is stopped

} // namespace

void ScrollRect::Load(const Props& props) {
    contentPath = props.String("content", contentPath);
    viewportPath = props.String("viewport", viewportPath);
    horizontal = props.Bool("horizontal", horizontal);
    vertical = props.Bool("vertical", vertical);
    // An unknown name is reported through props.Bad and the current movement type stays.
    if (props.Has("movementType")) {
        const std::string m = props.String("movementType");
        if (m == "clamped") movementType = Movement::Clamped;
        else if (m == "elastic") movementType = Movement::Elastic;
        else if (m == "unrestricted") movementType = Movement::Unrestricted;
        else props.Bad("movementType", "\"clamped\", \"elastic\" or \"unrestricted\"");
    }
    inertia = props.Bool("inertia", inertia);
    decelerationRate = Clamp01(props.Float("decelerationRate", decelerationRate));
    // LateUpdate divides by the elasticity, so it must stay above zero.
    elasticity = std::max(0.01f, props.Float("elasticity", elasticity));
}

Node* ScrollRect::Content() const {
    return contentPath.empty() ? nullptr : contentFind.Find(*GetNode(), contentPath);
}

Node* ScrollRect::Viewport() const {
    Node* view = viewportPath.empty() ? nullptr : viewportFind.Find(*GetNode(), viewportPath);
    // A viewport path that finds nothing falls back to this component's own node, the same as an
    // empty path.
    return view != nullptr ? view : GetNode();
}

bool ScrollRect::MeasureBounds(Bounds& content, Bounds& view) const {
    return MeasureBounds(Content(), content, view);
}

// Takes the content node from the caller, so that LateUpdate looks the path up once and not for
// each measurement. On false the caller must not use the boxes.
bool ScrollRect::MeasureBounds(const Node* contentNode, Bounds& content, Bounds& view) const {
    if (contentNode == nullptr) {
        return false;
    }
    const Node* viewNode = Viewport();
    const RectTransform* rect = contentNode->GetComponent<RectTransform>();
    UiRect c;
    UiRect v;
    if (!viewChain.Resolve(*viewNode, v)) {
        return false;
    }
    // The content usually sits right in the viewport: one step down, not a second walk.
    if (contentNode->Parent() == viewNode && contentNode->GetComponent<Canvas>() == nullptr) {
        c = ChildUiRect(v, *contentNode, rect);
    } else if (!contentChain.Resolve(*contentNode, c)) {
        return false;
    }
    // The corners are sorted again after the transform because a negative scale swaps them, and
    // the code below relies on min <= max.
    auto box = [](const UiRect& r) {
        const Vec2 a = r.toCanvas.Apply(r.min);
        const Vec2 b = r.toCanvas.Apply(r.min + r.size);
        return Bounds{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    };
    content = box(c);
    view = box(v);
    // A content smaller than the view counts as view-sized, placed by its pivot.
    const Vec2 pivot = rect != nullptr ? rect->pivot : Vec2{0.5f, 0.5f};
    for (int axis = 0; axis < 2; ++axis) {
        float& cmin = axis == 0 ? content.min.x : content.min.y;
        float& cmax = axis == 0 ? content.max.x : content.max.y;
        const float vsize = axis == 0 ? view.max.x - view.min.x : view.max.y - view.min.y;
        // A view 300 high with content 100 high leaves an excess of 200. With pivot y 1 the bottom
        // edge drops by 200 and the top stays, so Offset holds the content by its top; with pivot
        // 0.5 both edges move out by 100.
        const float excess = vsize - (cmax - cmin);
        if (excess > 0.0f) {
            const float p = axis == 0 ? pivot.x : pivot.y;
            cmin -= excess * p;
            cmax += excess * (1.0f - p);
        }
    }
    return true;
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
    return Offset(Content(), delta);
}

// Returns zero when the content is in bounds, cannot be measured or is unrestricted. MeasureBounds
// has made the content at least view-sized, which is why one correction per axis is enough.
Vec2 ScrollRect::Offset(const Node* contentNode, Vec2 delta) const {
    Vec2 offset;
    Bounds content;
    Bounds view;
    if (movementType == Movement::Unrestricted || !MeasureBounds(contentNode, content, view)) {
        return offset;
    }
    if (horizontal) {
        // With a view of 0..100, content of 0..300 and a delta of +20, the content's left edge
        // would stand at 20, so the offset is -20. The 0.001 margin keeps rounding noise from
        // counting as out of bounds.
        const float minOffset = view.min.x - (content.min.x + delta.x);
        const float maxOffset = view.max.x - (content.max.x + delta.x);
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = view.min.y - (content.min.y + delta.y);
        const float maxOffset = view.max.y - (content.max.y + delta.y);
        if (minOffset < -0.001f) offset.y = minOffset;
        else if (maxOffset > 0.001f) offset.y = maxOffset;
    }
    return offset;
}

void ScrollRect::MoveContent(Vec2 canvasDelta) {
    MoveContent(Content(), canvasDelta);
}

void ScrollRect::MoveContent(Node* content, Vec2 canvasDelta) {
    if (content == nullptr || (canvasDelta.x == 0.0f && canvasDelta.y == 0.0f)) {
        return;
    }
    Vec2 local = canvasDelta;
    UiRect parent;
    // The node's position is in its parent's space, so the canvas step goes through the inverse
    // transform as a vector, without the translation. A parent scaled to zero has no inverse; the
    // step is then used as it is.
    if (content->Parent() != nullptr && parentChain.Resolve(*content->Parent(), parent) &&
        std::fabs(parent.toCanvas.Determinant()) > 1e-12f) {
        local = parent.toCanvas.Inverse().ApplyVector(canvasDelta);
    }
    const Vec3 p = content->LocalPosition();
    content->SetLocalPosition(Vec3{p.x + local.x, p.y + local.y, p.z});
    if (onValueChanged.ListenerCount() > 0) {   // measuring the position costs two walks
        // Runs after the node has moved, so listeners read the new position.
        onValueChanged.Invoke(NormalizedPosition());
    }
}

Vec2 ScrollRect::NormalizedPosition() const {
    Bounds content;
    Bounds view;
    if (!MeasureBounds(content, view)) {
        return {};
    }
    // Content 300 wide in a view of 100 has room 200; with its left edge 50 before the view's the
    // result is 0.25. Without room the answer is 0, which also avoids dividing by zero.
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        const float room = (cmax - cmin) - (vmax - vmin);
        return room <= 0.001f ? 0.0f : Clamp01((vmin - cmin) / room);
    };
    return {axis(content.min.x, content.max.x, view.min.x, view.max.x),
            axis(content.min.y, content.max.y, view.min.y, view.max.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 normalized) {
    Bounds content;
    Bounds view;
    if (!MeasureBounds(content, view)) {
        return;
    }
    Vec2 delta;
    const float roomX = (content.max.x - content.min.x) - (view.max.x - view.min.x);
    const float roomY = (content.max.y - content.min.y) - (view.max.y - view.min.y);
    // The reverse of NormalizedPosition: 0.25 of a room of 200 puts the content's left edge 50
    // before the view's, and the delta is the way there from the present edge. An axis that is
    // switched off or has no room stays put.
    if (horizontal && roomX > 0.0f) delta.x = (view.min.x - Clamp01(normalized.x) * roomX) - content.min.x;
    if (vertical && roomY > 0.0f) delta.y = (view.min.y - Clamp01(normalized.y) * roomY) - content.min.y;
    // Cleared so that an old glide does not carry the content away from the position just set.
    velocity = {};
    MoveContent(delta);
}

// Pressing catches a gliding content, even if no drag follows.
void ScrollRect::OnPointerDown(const PointerEventData& /*e*/) {
    velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    dragging = true;
    velocity = {};
    dragMoved = {};
    // From where the finger went down, so the content stays under it.
    lastCanvasPosition = e.pressPosition;
    hasLastPosition = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging) {
        return;
    }
    Vec2 delta = hasLastPosition ? e.position - lastCanvasPosition : e.delta;
    lastCanvasPosition = e.position;
    hasLastPosition = true;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    // Asked with the step not yet taken, so the correction goes into the same move and Clamped
    // content does not leave its bounds for a frame.
    const Vec2 overflow = Offset(delta);
    if (movementType == Movement::Clamped) {
        delta += overflow;
    } else if (movementType == Movement::Elastic) {
        // Starting at the end, a pull of 20 gives an overflow of -20 and moves the content by 10.
        // The overflow includes any overshoot from earlier moves, so the resistance grows with the
        // distance.
        delta += overflow * 0.5f;   // resists being pulled past the end
    }
    // Several drag events may come between two updates, so their steps are summed. The corrected
    // step is counted, not the finger's, so pushing against a clamped end builds up no speed.
    dragMoved += delta;
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*e*/) {
    // The velocity is left as LateUpdate last set it; that is what the glide starts from.
    dragging = false;
    hasLastPosition = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (dragging || e.scroll == 0.0f) {
        return;
    }
    // The wheel turned away from the user shows what lies above: the content moves down.
    const float amount = -e.scroll * wheelStep;
    // With a wheelStep of 120, a scroll of 1 moves a vertical view's content by -120 in y. A view
    // that is only horizontal moves by +120 in x, and one with both axes scrolls vertically.
    Vec2 delta = vertical ? Vec2{0.0f, amount} : Vec2{horizontal ? -amount : 0.0f, 0.0f};
    if (movementType != Movement::Unrestricted) {
        delta += Offset(delta);   // a wheel never pulls past the end
    }
    velocity = {};
    MoveContent(delta);
}

void ScrollRect::LateUpdate() {
    const float dt = Time::unscaledDeltaTime;
    // Found once for the whole update: the path look-up compares names.
    Node* content = Content();
    if (content == nullptr || dt <= 0.0f) {
        return;
    }
    if (dragging) {
        if (inertia) {
            // An average that leans to the newest speed: a frame of 0.016 s takes over 16 percent
            // of it, one of 0.1 s or more all of it. Frames without movement count as speed zero,
            // so holding the finger still before release lets the glide die away.
            const Vec2 now = dragMoved / dt;
            velocity = velocity + (now - velocity) * std::min(1.0f, dt * 10.0f);
        }
        dragMoved = {};
        // The spring and the glide wait until the drag ends, or they would fight the finger.
        return;
    }
    Vec2 move;
    const Vec2 offset = Offset(content, {});
    for (int axis = 0; axis < 2; ++axis) {
        float& v = axis == 0 ? velocity.x : velocity.y;
        float& m = axis == 0 ? move.x : move.y;
        const float o = axis == 0 ? offset.x : offset.y;
        if (movementType == Movement::Elastic && o != 0.0f) {
            // With an offset of 50, elasticity 0.1 and a frame of 0.016 s the content moves 8, and
            // the next frame takes its share of the remaining 42. The limit of 1 stops a long
            // frame from springing past the edge.
            m = o * std::min(1.0f, dt / elasticity);   // spring back, no glide past the end
            v = 0.0f;
        } else if (inertia) {
            // At rest (the usual frame) the speed stays zero: no pow for it.
            if (v != 0.0f) v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < kStopSpeed) v = 0.0f;
            m = v * dt;
        } else {
            v = 0.0f;
        }
    }
    if (!horizontal) move.x = 0.0f;
    if (!vertical) move.y = 0.0f;
    MoveContent(content, move);
    if (movementType == Movement::Clamped) {
        // Unmoved (the usual idle frame), the content is still where it was just measured.
        const bool moved = move.x != 0.0f || move.y != 0.0f;
        // The glide may have carried the content over the edge, so it is measured again, put back,
        // and the speed of that axis dropped. The other axis keeps gliding.
        const Vec2 back = moved ? Offset(content, {}) : offset;
        if (back.x != 0.0f) velocity.x = 0.0f;
        if (back.y != 0.0f) velocity.y = 0.0f;
        MoveContent(content, back);
    }
}

} // namespace rt
