/*
 * Walks the canvas tree and writes what it finds as JSON. Describe measures the root rectangle,
 * then gives each child of the canvas an array, which a Walk fills by recursing from that layer's
 * active children. Opacity, clip and clickability travel down as arguments by value, so a node
 * affects its own subtree and leaves its siblings alone. A node's entries are written before those
 * of its children. Register hooks Describe to the driver as the "layout" dump.
 */
#include "game/ui/LayoutDump.h"

#include "game/ui/UILayer.h"
#include "game/ui/UIManager.h"
#include "runtime/core/Node.h"
#include "runtime/loop/Driver.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace LayoutDump {

namespace {

using Box = std::array<float, 4>;   // x0, y0, x1, y1

// All four corners go through the transform because a rotation can make any of them the extreme
// one: a 100 by 100 square turned by 45 degrees comes out about 141 units wide.
Box Bounds(const rt::UiRect& r) {
    const rt::Vec2 c[4] = {r.toCanvas.Apply(r.min), r.toCanvas.Apply({r.min.x + r.size.x, r.min.y}),
                           r.toCanvas.Apply(r.min + r.size), r.toCanvas.Apply({r.min.x, r.min.y + r.size.y})};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const rt::Vec2& p : c) {
        b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    }
    return b;
}

// Keeps one decimal, so 12.34 becomes 12.3. Rounding is left to the output; clips and the fit test
// work on the full values.
nlohmann::json Rounded(const Box& b) {
    auto r = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    return nlohmann::json::array({r(b[0]), r(b[1]), r(b[2]), r(b[3])});
}

// Holds a reference to the caller's array, so it must not outlive it. Describe moves the array
// away after the walk has ended.
struct Walk {
    nlohmann::json& out;
    float scale;

    // The caller must have checked that node is active and not destroyed; Visit tests this for the
    // children it enters, not for node itself.
    void Visit(const rt::Node& node, const rt::UiRect& parentRect, const Box& parentBox, float alpha,
               std::optional<Box> clip, bool interactable, const std::string& path) {
        const auto* rect = node.GetComponent<rt::RectTransform>();
        const rt::UiRect here = rt::ChildUiRect(parentRect, node, rect);
        const Box box = Bounds(here);
        // Group opacity multiplies down the tree, so 0.5 inside 0.5 gives 0.25. Clickability can
        // be lost on the way down but not regained. A disabled group changes neither.
        if (const auto* group = node.GetComponent<rt::CanvasGroup>(); group != nullptr && group->Enabled()) {
            alpha *= group->alpha;
            interactable = interactable && group->interactable && group->blocksRaycasts;
        }
        // Paths start at the layer's child, since Describe passes an empty one. Siblings with the
        // same name share a path, so it is no unique key.
        const std::string me = path.empty() ? node.name : path + "/" + node.name;
        // Reads alpha and clip by reference at the time of the call: alpha already includes this
        // node's group, while clip does not yet include this node's own mask.
        auto entry = [&](const char* kind) {
            nlohmann::json e{{"path", me}, {"kind", kind}, {"rect", Rounded(box)}, {"parent", Rounded(parentBox)},
                             {"alpha", std::round(alpha * 100.0f) / 100.0f}};
            e["clip"] = clip ? Rounded(*clip) : nlohmann::json(nullptr);
            return e;
        };
        // Independent of the button or image choice below, so one node can give two entries.
        if (auto* text = node.GetComponent<rt::Text>(); text != nullptr && text->Enabled() && !text->text.empty()) {
            nlohmann::json e = entry("text");
            e["text"] = text->text;
            // The laid-out block against the box (a box under two units sets no limit).
            const rt::Vec2 size = text->Prepare(scale, here.size);
            // Width has one unit of slack, height a quarter of the fitted font size more: at size
            // 40 a block may be 11 units taller than its box and still fit.
            const bool fitsX = here.size.x < 2.0f || size.x <= here.size.x + 1.0f;
            const bool fitsY = here.size.y < 2.0f || size.y <= here.size.y + text->FittedFontSize() * 0.25f + 1.0f;
            e["fits"] = fitsX && fitsY;
            // Where the laid-out lines are drawn: the block placed in the box by its alignment.
            const int align = static_cast<int>(text->alignment);
            const int column = align % 3;
            const int row = align / 3;
            // The copy keeps the node's transform, so the ink turns and scales with the box. A
            // block larger than the box gives a negative offset: 120 units centred in 100 start at
            // -10.
            rt::UiRect ink = here;
            ink.min.x += column == 0 ? 0.0f : column == 1 ? (here.size.x - size.x) * 0.5f : here.size.x - size.x;
            ink.min.y += row == 2 ? 0.0f : row == 1 ? (here.size.y - size.y) * 0.5f : here.size.y - size.y;
            ink.size = size;
            e["ink"] = Rounded(Bounds(ink));
            e["color_alpha"] = text->color.a;
            out.push_back(std::move(e));
        }
        // An enabled button takes the place of the image entry, so its own picture is not listed
        // separately. With the button disabled, the image is listed.
        if (auto* button = node.GetComponent<rt::Button>(); button != nullptr && button->Enabled()) {
            nlohmann::json e = entry("button");
            const auto* graphic = node.GetComponent<rt::Graphic>();
            e["interactive"] = interactable && button->interactable && graphic != nullptr && graphic->raycastTarget;
            out.push_back(std::move(e));
        } else if (auto* image = node.GetComponent<rt::Image>(); image != nullptr && image->Enabled()) {
            nlohmann::json e = entry("image");
            e["color_alpha"] = image->color.a;
            out.push_back(std::move(e));
        }
        // Comes after the entries because a mask crops the children and not the node that carries
        // it.
        if (const auto* mask = node.GetComponent<rt::RectMask>(); mask != nullptr && mask->Enabled()) {
            Box c = box;
            if (clip) {
                // Nested masks intersect: the larger minimum and the smaller maximum win. Masks
                // that do not overlap give an inverted box, such as x from 150 to 100, which means
                // that nothing is visible.
                c = {std::max(c[0], (*clip)[0]), std::max(c[1], (*clip)[1]), std::min(c[2], (*clip)[2]),
                     std::min(c[3], (*clip)[3])};
            }
            clip = c;
        }
        for (const auto& child : node.Children()) {
            if (child->ActiveSelf() && !child->IsDestroyed()) {
                Visit(*child, here, box, alpha, clip, interactable, me);
            }
        }
    }
};

} // namespace

nlohmann::json Describe() {
    nlohmann::json doc = nlohmann::json::object();
    rt::Node* canvasNode = UIManager::Initial()->M_Canvas();
    const auto* canvas = canvasNode != nullptr ? canvasNode->GetComponent<rt::Canvas>() : nullptr;
    // With no canvas the result is an empty object, without the "canvas" and "layers" keys.
    if (canvas == nullptr) {
        return doc;
    }
    const rt::UiRect root = canvas->RootRect();
    const Box rootBox = Bounds(root);
    doc["canvas"] = Rounded(rootBox);
    nlohmann::json layers = nlohmann::json::object();
    int index = 0;
    for (const auto& layer : canvasNode->Children()) {
        // The name comes from the child's position, so the canvas children must stand in UILayer
        // order. The index also counts inactive layers, or the names after them would shift.
        // Children past the known layers use their node name.
        const std::string name = index < kUILayerCount ? UILayerName(static_cast<UILayer>(index)) : layer->name;
        ++index;
        nlohmann::json widgets = nlohmann::json::array();
        // A hidden layer keeps its key, with an empty array.
        if (layer->ActiveSelf() && !layer->IsDestroyed()) {
            Walk walk{widgets, canvas->ScaleFactor()};
            const rt::UiRect layerRect = rt::ChildUiRect(root, *layer, layer->GetComponent<rt::RectTransform>());
            for (const auto& child : layer->Children()) {
                if (child->ActiveSelf() && !child->IsDestroyed()) {
                    walk.Visit(*child, layerRect, Bounds(layerRect), 1.0f, std::nullopt, true, "");
                }
            }
        }
        layers[name] = std::move(widgets);
    }
    doc["layers"] = std::move(layers);
    return doc;
}

void Register() {
    rt::Driver::AddDump("layout", [] { return Describe(); });
}

} // namespace LayoutDump
