/*
 * Lays out a node's children by rewriting their anchors and local positions. Arrange runs in
 * LateUpdate and works in two passes over the list that Gather caches: the first measures the
 * contents, the second places each child. Between them the group may resize itself to the
 * contents, and the room left over is shared out by the alignment. Both passes must skip the same
 * children, or the measured extent would not match what is placed.
 */
#include "runtime/ui/LayoutGroup.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rt {

RT_REGISTER_COMPONENT(LayoutGroup);

namespace {

struct NamedAlignment {
    const char* name;
    Vec2 fraction;
};

// Fractions of the spare room from the left and from the top, so y = 1 means the bottom here,
// opposite to the y-up anchors of RectTransform.
constexpr NamedAlignment kAlignments[] = {
    {"upperLeft", {0.0f, 0.0f}},   {"upperCenter", {0.5f, 0.0f}},  {"upperRight", {1.0f, 0.0f}},
    {"middleLeft", {0.0f, 0.5f}},  {"middleCenter", {0.5f, 0.5f}}, {"middleRight", {1.0f, 0.5f}},
    {"lowerLeft", {0.0f, 1.0f}},   {"lowerCenter", {0.5f, 1.0f}},  {"lowerRight", {1.0f, 1.0f}},
};

} // namespace

void LayoutGroup::Load(const Props& props) {
    if (props.Has("direction")) {
        const std::string d = props.String("direction");
        if (d == "horizontal") direction = Direction::Horizontal;
        else if (d == "vertical") direction = Direction::Vertical;
        else if (d == "grid") direction = Direction::Grid;
        else props.Bad("direction", "\"horizontal\", \"vertical\" or \"grid\"");
    }
    if (props.Has("spacing")) {
        // A single number serves both axes: 8 becomes {8, 8}.
        if (props.Raw()["spacing"].is_number()) {
            const float s = props.Float("spacing", 0.0f);
            spacing = {s, s};
        } else {
            spacing = props.Vector2("spacing", spacing);
        }
    }
    if (props.Has("padding")) {
        const std::vector<float> p = props.Floats("padding");
        // The member array holds exactly four floats, so a list of another length is reported and
        // not copied.
        if (p.size() == 4) {
            std::copy(p.begin(), p.end(), padding);
        } else {
            props.Bad("padding", "[left, right, top, bottom]");
        }
    }
    cellSize = props.Vector2("cellSize", cellSize);
    // A negative count becomes 0, which lets Arrange work out the columns from the width.
    constraintCount = std::max(0, props.Int("constraintCount", constraintCount));
    if (props.Has("childAlignment")) {
        const std::string a = props.String("childAlignment");
        bool found = false;
        for (const NamedAlignment& n : kAlignments) {
            if (a == n.name) {
                alignment = n.fraction;
                found = true;
            }
        }
        if (!found) props.Bad("childAlignment", "upperLeft, upperCenter, ... lowerRight");
    }
    fitContent = props.Bool("fitContent", fitContent);
}

void LayoutGroup::LateUpdate() {
    Arrange();
}

// Refills the cached pointers when the hierarchy stamp differs or a cached rect is being
// destroyed. The stamp is compared first on purpose: once it has changed, the cached pointers may
// no longer be valid, and the short-circuit keeps them from being read.
void LayoutGroup::Gather() {
    const uint64_t stamp = GetScene() != nullptr ? GetScene()->HierarchyStamp() : ~uint64_t{0};
    // Being destroyed waits for the end of the frame (and only then changes the stamp); one that
    // is may uncover another on its node.
    bool fresh = stamp == itemsStamp && (ownRect == nullptr || !ownRect->IsDestroyed());
    for (size_t i = 0; fresh && i < items.size(); ++i) {
        fresh = items[i].rect == nullptr || !items[i].rect->IsDestroyed();
    }
    if (fresh) {
        return;
    }
    ownRect = GetNode()->GetComponent<RectTransform>();
    items.clear();
    for (const auto& child : GetNode()->Children()) {
        items.push_back({child.get(), child->GetComponent<RectTransform>()});
    }
    // Off the scene (no stamp to watch) nothing is kept.
    itemsStamp = GetScene() != nullptr ? stamp : stamp - 1;
}

void LayoutGroup::Arrange() {
    Gather();
    RectTransform* own = ownRect;
    const Vec2 ownSize = own != nullptr ? own->Size() : Vec2{};
    const float innerWidth = ownSize.x - padding[0] - padding[1];

    int columns = 1;
    if (direction == Direction::Grid) {
        // n cells take n * cell + (n - 1) * spacing, so one spacing is added to the width before
        // dividing. An inner width of 430 with cells of 100 and spacing 10 gives 440 / 110 = 4
        // columns. A group narrower than one cell still gets one column.
        columns = constraintCount > 0
                      ? constraintCount
                      : std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / (cellSize.x + spacing.x))));
    }
    // First pass: the extent of the contents, so that alignment can share out the spare room.
    Vec2 content;
    int count = 0;
    for (const Item& item : items) {
        const Node* child = item.child;
        const RectTransform* rect = item.rect;
        if (!child->ActiveSelf() || child->IsDestroyed() || rect == nullptr) continue;
        const Vec2 size = direction == Direction::Grid ? cellSize : rect->sizeDelta;
        if (direction == Direction::Horizontal) {
            // Spacing goes between children only: three of width 50 with spacing 10 make 170.
            // Across the row the tallest child sets the extent.
            content.x += (count > 0 ? spacing.x : 0.0f) + size.x;
            content.y = std::max(content.y, size.y);
        } else if (direction == Direction::Vertical) {
            content.y += (count > 0 ? spacing.y : 0.0f) + size.y;
            content.x = std::max(content.x, size.x);
        }
        ++count;
    }
    if (direction == Direction::Grid && count > 0) {
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. With fewer children than
        // columns only the used columns count, so alignment moves the cells that are really there.
        const int rows = (count + columns - 1) / columns;
        const int used = std::min(count, columns);
        content = {used * cellSize.x + (used - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    }
    const Vec2 total{content.x + padding[0] + padding[1], content.y + padding[2] + padding[3]};
    Vec2 groupSize = ownSize;
    if (fitContent && own != nullptr) {
        // Only along the way the group grows; a stretched side keeps its anchors.
        if (direction != Direction::Vertical && own->anchorMin.x == own->anchorMax.x) {
            // With both anchors at one point sizeDelta is the whole size. On a stretched side it
            // would be added to the parent's share, hence the condition. groupSize follows so that
            // the placing below already uses the new size.
            own->sizeDelta.x = total.x;
            groupSize.x = total.x;
        }
        if (direction != Direction::Horizontal && own->anchorMin.y == own->anchorMax.y) {
            own->sizeDelta.y = total.y;
            groupSize.y = total.y;
        }
    }
    // Clamped at zero: contents larger than the group start at the padding and run out past the
    // right or bottom edge, whatever the alignment.
    const Vec2 spare{std::max(0.0f, groupSize.x - total.x), std::max(0.0f, groupSize.y - total.y)};
    // Positions from the group's top left corner, in its local frame (origin at its pivot).
    const Vec2 pivot = own != nullptr ? own->pivot : Vec2{0.5f, 0.5f};
    // The frame is y up: a 200 x 100 group with a centred pivot has its top left at (-100, 50).
    const Vec2 topLeft{-pivot.x * groupSize.x, (1.0f - pivot.y) * groupSize.y};

    float cursor = 0.0f;
    int index = 0;
    for (const Item& item : items) {
        Node* child = item.child;
        RectTransform* rect = item.rect;
        if (!child->ActiveSelf() || child->IsDestroyed() || rect == nullptr) continue;
        if (direction == Direction::Grid) {
            // The grid overwrites the child's own size for good; rows and columns leave it as it
            // is.
            rect->sizeDelta = cellSize;
        }
        const Vec2 size = rect->sizeDelta;
        float x = padding[0] + spare.x * alignment.x;
        float y = padding[2] + spare.y * alignment.y;
        if (direction == Direction::Horizontal) {
            x += cursor;
            // Lines the child up within the tallest one: heights 100 and 60 with a middle
            // alignment put the smaller 20 lower.
            y += (content.y - size.y) * alignment.y;
            cursor += size.x + spacing.x;
        } else if (direction == Direction::Vertical) {
            y += cursor;
            x += (content.x - size.x) * alignment.x;
            cursor += size.y + spacing.y;
        } else {
            // The fifth placed child (index 4) in 3 columns lands in column 1, row 1, both counted
            // from 0.
            x += static_cast<float>(index % columns) * (cellSize.x + spacing.x);
            y += static_cast<float>(index / columns) * (cellSize.y + spacing.y);
        }
        // Anchored at the parent's centre point would shift with its size; the group's own
        // frame is simplest: anchors at the centre, position from its pivot.
        rect->anchorMin = {0.5f, 0.5f};
        rect->anchorMax = {0.5f, 0.5f};
        const Vec2 anchorPoint{(0.5f - pivot.x) * groupSize.x, (0.5f - pivot.y) * groupSize.y};
        // x and y point at the child's top left corner, counted right and down; this turns them
        // into its pivot, y up. From a top left of (-100, 50) with x = y = 0, a 50 x 20 child with
        // a centred pivot gets (-75, 40).
        const Vec2 childPivotAt{topLeft.x + x + rect->pivot.x * size.x, topLeft.y - y - (1.0f - rect->pivot.y) * size.y};
        const Vec3 old = child->LocalPosition();
        // The local position is an offset from the anchor point, so that point is taken off. Depth
        // is kept.
        child->SetLocalPosition(Vec3{childPivotAt.x - anchorPoint.x, childPivotAt.y - anchorPoint.y, old.z});
        ++index;
    }
}

} // namespace rt
