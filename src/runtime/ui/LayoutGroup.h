#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <vector>

namespace rt {

class Node;
class RectTransform;

// Places its active children in a row, a column or a grid (list contents: showcase cars, shop
// items, buff icons), each child keeping its own size (grid: the cell size). Children are anchored
// at the group's centre and their positions are rewritten every frame after Update; with
// fitContent the group's own size follows its contents along the direction it grows (a scroll
// view's content).
//
// Template properties (canvas units):
//   "direction":       "horizontal" | "vertical" | "grid"
//   "spacing":         0        or [x, y]
//   "padding":         [left, right, top, bottom]
//   "cellSize":        [100, 100]   grid only
//   "constraintCount": 0        grid: columns (0 = as many as fit the width)
//   "childAlignment":  "upperLeft" | "upperCenter" | "middleCenter" | ... (as Text's alignment)
//   "fitContent":      false
class LayoutGroup : public Component {
public:
    enum class Direction { Horizontal, Vertical, Grid };

    Direction direction = Direction::Horizontal;
    Vec2 spacing;
    float padding[4] = {0.0f, 0.0f, 0.0f, 0.0f};   // left, right, top, bottom
    Vec2 cellSize{100.0f, 100.0f};
    int constraintCount = 0;
    Vec2 alignment{0.0f, 0.0f};   // 0..1 of the spare room: x from the left, y from the top
    bool fitContent = false;

    // Places the children now.
    void Arrange();

    void Load(const Props& props) override;
    void LateUpdate() override;

private:
    struct Item {
        Node* child;
        RectTransform* rect;   // null: the child is not laid out
    };
    // Its own and its children's rect transforms, found again when the tree changed.
    void Gather();

    RectTransform* ownRect = nullptr;
    std::vector<Item> items;
    uint64_t itemsStamp = ~uint64_t{0};
};

} // namespace rt
