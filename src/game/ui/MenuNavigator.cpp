/*
 * Moves a highlight over the tappable buttons with a pad and presses the marked one. Update reads
 * the input, gathers the candidates, lets FocusNav choose among their boxes and hands the result
 * to Mark, which stores the target and shows or hides the frame. LateUpdate refits the frame and
 * drops a target that can no longer be tapped. Target and frame are held by handle and fetched
 * again at each use, because either node may be destroyed in between.
 */
#include "game/ui/MenuNavigator.h"

#include "game/ui/UILayerManager.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/FocusFrame.h"
#include "runtime/ui/FocusNav.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>

RT_REGISTER_COMPONENT(MenuNavigator);

namespace {

const rt::Color kFrameColor{1.0f, 0.85f, 0.2f, 1.0f};

// The false argument asks Tap for its verdict without pressing, which is why this can run every
// frame. An empty answer means that the tap would land.
bool Tappable(rt::Node& node) {
    return node.GetScene()->System<rt::EventSystem>().Tap(node, false).empty();
}

// Works depth first in child order, and an inactive node cuts off its whole subtree. The plain
// flags are tested before the hit test.
void CollectButtons(rt::Node& node, std::vector<rt::Node*>& out) {
    if (!node.ActiveSelf()) {
        return;
    }
    if (const rt::Button* button = node.GetComponent<rt::Button>(); button != nullptr && button->interactable &&
                                                                    Tappable(node)) {
        out.push_back(&node);
    }
    for (const auto& child : node.Children()) {
        CollectButtons(*child, out);
    }
}

// The box around a node's rectangle on the canvas (turned or scaled as drawn).
bool CanvasBox(const rt::Node& node, rt::FocusNav::Box& box) {
    rt::UiRect rect;
    // On failure box is left untouched, so callers must skip the node.
    if (!rt::ResolveUiRect(node, rect)) {
        return false;
    }
    const rt::Vec2 corners[4] = {rect.min, rect.min + rt::Vec2{rect.size.x, 0.0f}, rect.min + rect.size,
                                 rect.min + rt::Vec2{0.0f, rect.size.y}};
    // Starts from a real corner; starting from zero would stretch every box to the canvas origin.
    box.min = box.max = rect.toCanvas.Apply(corners[0]);
    for (const rt::Vec2& corner : corners) {
        const rt::Vec2 p = rect.toCanvas.Apply(corner);
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return true;
}

} // namespace

// Reads the screens in runs of equal layer, so it relies on ShownScreens listing upper layers
// first with each layer's screens together. A layer without a tappable button is passed over, and
// the first one with any ends the search.
std::vector<rt::Node*> MenuNavigator::Candidates() const {
    std::vector<rt::Node*> buttons;
    const std::vector<UIBase*> shown = UIManager::Initial()->ShownScreens();
    for (size_t i = 0; i < shown.size();) {
        const UILayer layer = shown[i]->Ref();
        // Reached when no layer before it gave a button, so a panel above the fight can still be
        // navigated.
        if (layer == UILayer::Normal) {
            break;   // the fight: the pad drives
        }
        for (; i < shown.size() && shown[i]->Ref() == layer; ++i) {
            // The test sits inside the loop so that i still moves past the Etch screens; the outer
            // loop has no increment of its own and would otherwise stall.
            if (layer != UILayer::Etch) {
                CollectButtons(*shown[i]->GetNode(), buttons);
            }
        }
        if (!buttons.empty()) {
            break;
        }
    }
    return buttons;
}

void MenuNavigator::Update() {
    if (rt::Input::PrimaryPressedThisFrame()) {
        Mark(nullptr);   // a finger or the mouse took over
    }
    const rt::Input::Nav move = rt::Input::NavPressed();
    const bool submit = rt::Input::SubmitPressed();
    if (move == rt::Input::Nav::None && !submit) {
        return;
    }
    rt::Node* current = target.Get();
    // A submit with a usable target ends here. Without one it goes on to the selection below,
    // where move may be None.
    if (submit && current != nullptr && Tappable(*current)) {
        current->GetScene()->System<rt::EventSystem>().Tap(*current);
        return;
    }
    const std::vector<rt::Node*> buttons = Candidates();
    std::vector<rt::FocusNav::Box> boxes;
    std::vector<rt::Node*> nodes;
    // Both lists grow together so that one index means the same button in each; from and next
    // depend on this.
    for (rt::Node* button : buttons) {
        rt::FocusNav::Box box;
        if (CanvasBox(*button, box)) {
            boxes.push_back(box);
            nodes.push_back(button);
        }
    }
    const auto it = std::find(nodes.begin(), nodes.end(), current);
    // The target may be missing from the list, for instance after a screen opened on a higher
    // layer. Then from is -1.
    const int from = it != nodes.end() ? static_cast<int>(it - nodes.begin()) : -1;
    // The middle of the canvas replaces this fixed point whenever there is a candidate with a root
    // canvas.
    rt::Vec2 start{540.0f, 960.0f};
    if (const rt::Canvas* canvas = nodes.empty() ? nullptr : rt::Canvas::RootOf(*nodes.front())) {
        start = canvas->Size() * 0.5f;
    }
    const int next = rt::FocusNav::Next(boxes, from, move, start);
    // Getting the same button back means that there is none further that way. Left and right do
    // not scroll.
    if (next >= 0 && next == from && (move == rt::Input::Nav::Up || move == rt::Input::Nav::Down)) {
        ScrollAt(*nodes[static_cast<size_t>(next)], move == rt::Input::Nav::Up ? 1.0f : -1.0f);
    }
    Mark(next >= 0 ? nodes[static_cast<size_t>(next)] : nullptr);
}

void MenuNavigator::ScrollAt(rt::Node& node, float steps) {
    // At the end of a list the press scrolls it, as a wheel over the button would, so the next
    // press reaches what was hidden below (or above).
    const rt::Canvas* canvas = rt::Canvas::RootOf(node);
    rt::FocusNav::Box box;
    // Scroll is given a screen point, so the box centre is converted from canvas units first.
    if (canvas != nullptr && CanvasBox(node, box)) {
        node.GetScene()->System<rt::EventSystem>().Scroll(canvas->CanvasToScreen(box.Centre()), steps);
    }
}

// Refits the frame every frame, so it follows a button that moves or scrolls. Mark also calls it
// directly.
void MenuNavigator::LateUpdate() {
    rt::Node* current = target.Get();
    // Mark calls back into LateUpdate for a non-null node alone, so clearing from here cannot
    // recurse.
    if (current != nullptr && (!current->ActiveInHierarchy() || !Tappable(*current))) {
        Mark(nullptr);   // it went away or something covers it now
        current = nullptr;
    }
    rt::Node* box = frame.Get();
    if (current == nullptr || box == nullptr) {
        return;
    }
    rt::FocusNav::Box r;
    if (auto* rect = box->GetComponent<rt::RectTransform>(); rect != nullptr && CanvasBox(*current, r)) {
        // Anchors and pivot of the frame are all zero, so sizeDelta is its full size and its
        // position is the lower left corner: a button from (100, 200) to (300, 260) gives 200 by
        // 60 at (100, 200).
        rect->sizeDelta = r.max - r.min;
        rect->SetCanvasPosition(r.min);
    }
}

void MenuNavigator::Mark(rt::Node* node) {
    target.Reset(node);
    // Marking creates the frame if needed; clearing uses an existing one, so hiding does not build
    // a frame.
    if (rt::Node* box = node != nullptr ? Frame() : frame.Get()) {
        box->SetActive(node != nullptr);
    }
    if (node != nullptr) {
        // Fits the frame at once, so it does not appear at the place of the previous target.
        LateUpdate();
    }
}

rt::Node* MenuNavigator::Frame() {
    if (rt::Node* existing = frame.Get()) {
        return existing;
    }
    const auto layer = UILayerManager::Initial()->m_Layer.find(UILayer::Etch);
    rt::Node* root = layer != UILayerManager::Initial()->m_Layer.end() ? layer->second.Get() : nullptr;
    // Without the Etch layer there is no frame, but the target is still set and can be pressed.
    if (root == nullptr) {
        return nullptr;
    }
    rt::Node* node = root->CreateChild("NavHighlight");
    auto* rect = node->AddComponent<rt::RectTransform>();
    rect->anchorMin = rect->anchorMax = rt::Vec2{0.0f, 0.0f};
    rect->pivot = rt::Vec2{0.0f, 0.0f};
    auto* look = node->AddComponent<rt::FocusFrame>();
    look->color = kFrameColor;
    frame.Reset(node);
    return node;
}
