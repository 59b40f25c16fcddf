#pragma once

#include "runtime/core/Math.h"
#include "runtime/input/Input.h"

#include <vector>

namespace rt {

// Where a d-pad press moves a menu highlight among the widgets that take a tap, from their
// rectangles alone (canvas units, y up), as a television or console menu does.
struct FocusNav {
    struct Box {
        Vec2 min;
        Vec2 max;
        Vec2 Centre() const { return (min + max) * 0.5f; }
    };

    // The index in `boxes` that a move from `current` lands on: the nearest box whose centre lies
    // that way, a box straight in line beating a nearer one off to the side. `current` itself
    // when nothing lies that way (the highlight stops at the edge); with `current` -1 (nothing
    // marked yet) any move marks the box nearest `start`; -1 for no boxes.
    static int Next(const std::vector<Box>& boxes, int current, Input::Nav move, Vec2 start);
};

} // namespace rt
