/*
 * Turns pointer samples into calls on the components under them. A press is hit-tested through the
 * registered canvases from the top down, and the handlers it finds are kept per pointer until
 * release. Moves and the release go to those handlers, whatever lies under the pointer by then,
 * and a release becomes a click only if no drag began and the same node is hit again. Callbacks
 * may disable or destroy components, so handlers are held as handles and Deliver checks each one
 * again before calling it. Tap sends a simulated finger down the same press and release path.
 */
#include "runtime/ui/EventSystem.h"

#include "runtime/core/Node.h"
#include "runtime/input/Input.h"
#include "runtime/input/PointerHandler.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

constexpr int kTapPointer = -100;   // the driver's finger, apart from real ones

// Accepts null, and treats an inactive or disabled component as no handler, so callers can pass a
// handle's result straight in.
PointerHandler* AsHandler(Component* c) {
    return c != nullptr && c->IsActiveAndEnabled() ? c->As<PointerHandler>() : nullptr;
}

// The pointer handlers of the nearest node at or above `from` that has any.
void FindPressHandlers(Node* from, std::vector<Handle<Component>>& out) {
    out.clear();
    for (Node* n = from; n != nullptr; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            if (AsHandler(c.get()) != nullptr) {
                out.emplace_back(c.get());
            }
        }
        // The first node with handlers ends the search even if none of them is interactable, so a
        // greyed button absorbs the press instead of passing it to its parent. The climb also ends
        // at a canvas node, after its own components were looked at.
        if (!out.empty() || n->GetComponent<Canvas>() != nullptr) {
            return;
        }
    }
}

// The nearest interactable handler at or above `from` that takes drags.
Component* FindDragHandler(Node* from) {
    for (Node* n = from; n != nullptr; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            PointerHandler* h = AsHandler(c.get());
            // Unlike the press search, this climbs past handlers that refuse drags or are not
            // interactable. A drag that starts on a Button, whose HandlesDrag is false, can so
            // reach a draggable ancestor.
            if (h != nullptr && h->HandlesDrag() && h->Interactable()) {
                return c.get();
            }
        }
        if (n->GetComponent<Canvas>() != nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

bool AnyInteractable(const std::vector<Handle<Component>>& handlers) {
    for (const Handle<Component>& h : handlers) {
        PointerHandler* p = AsHandler(h.Get());
        if (p != nullptr && p->Interactable()) {
            return true;
        }
    }
    return false;
}

// Without a canvas (a world object): the handlers on the node itself, straight away.
std::string DirectTap(Node& node, bool press) {
    std::vector<Handle<Component>> handlers;
    for (const auto& c : node.Components()) {
        if (AsHandler(c.get()) != nullptr) handlers.emplace_back(c.get());
    }
    if (handlers.empty()) {
        return "nothing at " + node.Path() + " takes a tap";
    }
    if (!AnyInteractable(handlers)) {
        return node.Path() + " is not interactable";
    }
    if (!press) {
        return {};
    }
    PointerEventData e;
    e.pointerId = kTapPointer;
    // Each phase reaches every handler before the next phase begins. The unary plus turns the
    // lambdas into plain function pointers, giving the braced list a single element type.
    for (auto* call : {+[](PointerHandler* h, const PointerEventData& d) { h->OnPointerDown(d); },
                       +[](PointerHandler* h, const PointerEventData& d) { h->OnPointerUp(d); },
                       +[](PointerHandler* h, const PointerEventData& d) { h->OnPointerClick(d); }}) {
        for (const Handle<Component>& h : handlers) {
            // Checked again for each call, because an earlier callback may have disabled or
            // destroyed this handler.
            PointerHandler* p = AsHandler(h.Get());
            if (p != nullptr && p->Interactable()) call(p, e);
        }
    }
    return {};
}

} // namespace

EventSystem::EventSystem(Scene& /*scene*/) {}

void EventSystem::AddCanvas(Canvas* canvas) {
    // Adding a canvas twice keeps its first place, which matters for the order of equal sorting
    // orders.
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) {
        canvases.push_back(canvas);
    }
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases, canvas);
}

// Fills `hit` only when it returns true; on a miss the caller's value is left as it was.
bool EventSystem::Raycast(Vec2 screenPixels, Hit& hit) {
    // Highest sorting order first; of equal ones the later enabled lies on top.
    std::vector<Canvas*> order(canvases.rbegin(), canvases.rend());
    // The sort must be stable to keep the reversed order among equals. Canvases enabled as A (0),
    // B (5), C (0) start out as C, B, A and are tested as B, C, A.
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* canvas : order) {
        if (!canvas->IsActiveAndEnabled()) {
            continue;
        }
        // Rebuilt for each test, so the hit reflects changes made since the last draw, including
        // those by callbacks earlier in the same batch of samples.
        canvas->Rebuild(Screen::width, Screen::height);
        const Vec2 p = canvas->ScreenToCanvas(screenPixels);
        const auto& items = canvas->Items();
        // Items are in draw order, so walking backwards meets the topmost graphic first.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // These are see-through to touches and the search goes on beneath them. A
            // non-interactable item is not skipped: it is reported as the hit and so blocks what
            // lies below.
            if (!it->raycast || !it->graphic->raycastTarget) {
                continue;
            }
            if (it->clip >= 0 && !canvas->Clips()[static_cast<size_t>(it->clip)].Contains(p)) {
                continue;
            }
            // Bringing the point into local space needs the inverse of this transform, and a
            // determinant near zero has no usable one.
            if (std::fabs(it->rect.toCanvas.Determinant()) < 1e-12f) {
                continue;   // scaled to nothing
            }
            const Vec2 local = it->rect.CanvasToLocal(p);
            if (!it->graphic->HitTest(local, it->rect.min, it->rect.size)) {
                continue;
            }
            hit.canvas = canvas;
            hit.graphic = it->graphic;
            hit.node = it->graphic->GetNode();
            hit.canvasPoint = p;
            hit.interactable = it->interactable;
            return true;
        }
    }
    return false;
}

bool EventSystem::PressBeganOverUi(int pointerId) const {
    const auto it = pointers.find(pointerId);
    // Release erases the entry, so this turns false as soon as the finger lifts.
    return it != pointers.end() && it->second.down && it->second.overUi;
}

Vec2 EventSystem::ToCanvas(const PointerState& state, Vec2 screenPixels) const {
    // A pointer keeps to the canvas it was pressed on, so positions and deltas stay in one unit
    // system even when it moves over another canvas. Without one, the first registered canvas sets
    // the scale, and with no canvas at all pixels are only flipped to y up.
    if (const Canvas* c = state.canvas.Get()) {
        return c->ScreenToCanvas(screenPixels);
    }
    if (!canvases.empty()) {
        return canvases.front()->ScreenToCanvas(screenPixels);
    }
    return {screenPixels.x, Screen::height - screenPixels.y};
}

void EventSystem::Deliver(const std::vector<Handle<Component>>& handlers,
                          void (*call)(PointerHandler*, const PointerEventData&), const PointerEventData& e) {
    for (const Handle<Component>& h : handlers) {
        PointerHandler* p = AsHandler(h.Get());
        // A handler that turned non-interactable since the press gets no further events, not even
        // the release, so Button::SetInteractable clears its pressed flag itself.
        if (p != nullptr && p->Interactable()) {
            call(p, e);
        }
    }
}

void EventSystem::Press(int pointerId, Vec2 screenPixels) {
    Hit hit;
    const bool over = Raycast(screenPixels, hit);
    PressOver(pointerId, screenPixels, over, hit);
}

void EventSystem::PressOver(int pointerId, Vec2 screenPixels, bool over, const Hit& hit) {
    PointerState& state = pointers[pointerId];
    // Starts from a clean state, so a second press with the same id carries over no handlers or
    // drag from one that was not released.
    state = PointerState{};
    state.down = true;
    state.overUi = over;
    state.canvas.Reset(hit.canvas);
    // ToCanvas reads state.canvas, so the canvas has to be set first.
    state.pressCanvas = ToCanvas(state, screenPixels);
    state.lastCanvas = state.pressCanvas;
    // Over a non-interactable item the handler lists stay empty while overUi is true: the press
    // still counts as taken by the UI but calls no one.
    if (over && hit.interactable) {
        FindPressHandlers(hit.node, state.press);
        state.drag.Reset(FindDragHandler(hit.node));
    }
    // A press anywhere but on the focused field ends its editing.
    if (InputField* field = Focus()) {
        // `over` is tested first because hit.node is filled in only by a successful hit test.
        const bool onField = over && (hit.node == field->GetNode() || hit.node->IsChildOf(field->GetNode()));
        if (!onField) {
            // This happens before OnPointerDown is delivered, so a focus set by a handler of this
            // press is kept.
            SetFocus(nullptr);
        }
    }
    PointerEventData e;
    e.position = state.pressCanvas;
    e.pressPosition = state.pressCanvas;
    e.pointerId = pointerId;
    Deliver(state.press, [](PointerHandler* h, const PointerEventData& d) { h->OnPointerDown(d); }, e);
}

void EventSystem::Move(int pointerId, Vec2 screenPixels) {
    const auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second.down) {
        return;
    }
    PointerState& state = it->second;
    PointerEventData e;
    e.position = ToCanvas(state, screenPixels);
    e.pressPosition = state.pressCanvas;
    e.delta = e.position - state.lastCanvas;
    e.pointerId = pointerId;
    // Updated even while the drag has not begun, so the first drag event carries only the latest
    // step. With a threshold of 10, moves to 6 and then 12 units along x begin the drag on the
    // second move with a delta of 6.
    state.lastCanvas = e.position;
    const std::vector<Handle<Component>> dragTarget{state.drag};
    if (!state.dragging) {
        if (state.drag.Get() == nullptr || Vec2::Distance(e.position, state.pressCanvas) < dragThreshold) {
            return;
        }
        state.dragging = true;
        // The move that crosses the threshold sends OnBeginDrag and then OnDrag with the same
        // data.
        Deliver(dragTarget, [](PointerHandler* h, const PointerEventData& d) { h->OnBeginDrag(d); }, e);
    }
    Deliver(dragTarget, [](PointerHandler* h, const PointerEventData& d) { h->OnDrag(d); }, e);
}

void EventSystem::Release(int pointerId, Vec2 screenPixels) {
    const auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second.down) {
        return;
    }
    // The state is taken out and erased before any callback runs, so handlers see the pointer as
    // already up and may start a new press with the same id.
    PointerState state = std::move(it->second);
    pointers.erase(it);
    PointerEventData e;
    e.position = ToCanvas(state, screenPixels);
    e.pressPosition = state.pressCanvas;
    e.delta = e.position - state.lastCanvas;
    e.pointerId = pointerId;
    // The release is sent even when a drag took place; the drag only replaces the click.
    Deliver(state.press, [](PointerHandler* h, const PointerEventData& d) { h->OnPointerUp(d); }, e);
    if (state.dragging) {
        Deliver({state.drag}, [](PointerHandler* h, const PointerEventData& d) { h->OnEndDrag(d); }, e);
        return;
    }
    // A click: released over the handler that took the press.
    Hit hit;
    // The hit test comes after OnPointerUp, so anything that callback moved, hid or disabled
    // counts in deciding the click.
    if (state.press.empty() || !Raycast(screenPixels, hit) || !hit.interactable) {
        return;
    }
    std::vector<Handle<Component>> under;
    FindPressHandlers(hit.node, under);
    // All handlers in a press list sit on one node, so comparing the first of each list is enough.
    // Nodes are compared, not graphics: a press on a button's label and a release on its
    // background is still a click.
    const Component* pressed = state.press.front().Get();
    if (pressed == nullptr || under.empty() || under.front().Get() == nullptr ||
        under.front().Get()->GetNode() != pressed->GetNode()) {
        return;
    }
    Deliver(state.press, [](PointerHandler* h, const PointerEventData& d) { h->OnPointerClick(d); }, e);
}

void EventSystem::Scroll(Vec2 screenPixels, float steps) {
    Hit hit;
    if (!Raycast(screenPixels, hit) || !hit.interactable) {
        return;
    }
    // The wheel goes to whatever would take a drag at this point, found afresh for every sample,
    // with no press needed.
    PointerHandler* target = AsHandler(FindDragHandler(hit.node));
    if (target == nullptr) {
        return;
    }
    PointerEventData e;
    e.position = hit.canvasPoint;
    e.pressPosition = hit.canvasPoint;
    e.scroll = steps;
    target->OnScroll(e);
}

// Returns an empty string on success, otherwise the reason the tap cannot land. With `press` false
// it only checks and sends no events.
std::string EventSystem::Tap(Node& node, bool press) {
    UiRect rect;
    Canvas* canvas = Canvas::RootOf(node);
    // Nodes without a canvas or a resolvable rectangle have no screen position here, so their
    // handlers are called directly.
    if (canvas == nullptr || !ResolveUiRect(node, rect)) {
        return DirectTap(node, press);
    }
    // The centre of the node stands for the whole node: if only that point is covered, the tap is
    // refused.
    const Vec2 px = canvas->CanvasToScreen(rect.CanvasCentre());
    if (px.x < 0.0f || px.y < 0.0f || px.x >= Screen::width || px.y >= Screen::height) {
        return node.Path() + " is off screen";
    }
    Hit hit;
    if (!Raycast(px, hit)) {
        return "nothing at " + node.Path() + " takes a tap";
    }
    // Hitting a descendant counts as hitting the node, as when a label covers the middle of a
    // button.
    if (hit.node != &node && !hit.node->IsChildOf(&node)) {
        return "covered by " + hit.node->Path();
    }
    std::vector<Handle<Component>> handlers;
    // The search climbs from the graphic that was hit, so the handler may sit above `node`:
    // tapping a label presses the button that holds it.
    FindPressHandlers(hit.node, handlers);
    if (handlers.empty()) {
        return "nothing at " + node.Path() + " takes a tap";
    }
    if (!hit.interactable || !AnyInteractable(handlers)) {
        return node.Path() + " is not interactable";
    }
    if (!press) {
        return {};
    }
    // Nothing has run since the hit test: the press goes to what it found.
    PressOver(kTapPointer, px, true, hit);
    // Release hit-tests again, so the click follows only if the node is still on top after
    // OnPointerDown.
    Release(kTapPointer, px);
    return {};
}

void EventSystem::SetFocus(InputField* field) {
    InputField* old = Focus();
    if (old == field) {
        return;
    }
    // The new focus is stored before either callback, so Focus() already answers with it inside
    // them, and asking for the same field again returns at once.
    focus.Reset(field);
    if (old != nullptr) {
        old->OnFocusLost();
    }
    if (field != nullptr) {
        field->OnFocusGained();
    }
}

InputField* EventSystem::Focus() const {
    Component* c = focus.Get();
    // A field marked as destroyed counts as no focus even while its handle still resolves, so
    // SetFocus does not call OnFocusLost on it.
    return c != nullptr && !c->IsDestroyed() ? static_cast<InputField*>(c) : nullptr;
}

void EventSystem::PostLateUpdate() {
    // Samples are handled in sequence, so a quick tap whose Down and Up arrive together still
    // presses, releases and clicks.
    for (const Input::PointerSample& sample : Input::PointerSamples()) {
        switch (sample.phase) {
        case Input::PointerPhase::Down: Press(sample.pointerId, sample.screen); break;
        case Input::PointerPhase::Move: Move(sample.pointerId, sample.screen); break;
        case Input::PointerPhase::Up: Release(sample.pointerId, sample.screen); break;
        case Input::PointerPhase::Scroll: Scroll(sample.screen, sample.scroll); break;
        }
    }
}

void EventSystem::OnComponentDestroyed(Component* component) {
    // This list holds raw pointers, so a canvas must leave it before its memory goes. Only
    // addresses are compared; the component is not used as a Canvas.
    std::erase_if(canvases, [component](const Canvas* c) { return c == component; });
    if (focus.Get() == component) {
        focus.Reset();
    }
}

} // namespace rt
