/*
 * Chooses the next highlighted box by giving each candidate a score and keeping the lowest. It
 * holds no state: the caller keeps the current index and passes it back in.
 */
#include "runtime/ui/FocusNav.h"

#include <algorithm>
#include <limits>

namespace rt {

namespace {

Vec2 Direction(Input::Nav move) {
    switch (move) {
    case Input::Nav::Up: return {0.0f, 1.0f};
    case Input::Nav::Down: return {0.0f, -1.0f};
    case Input::Nav::Left: return {-1.0f, 0.0f};
    case Input::Nav::Right: return {1.0f, 0.0f};
    case Input::Nav::None: break;
    }
    return {};
}

} // namespace

int FocusNav::Next(const std::vector<Box>& boxes, int current, Input::Nav move, Vec2 start) {
    if (boxes.empty()) {
        return -1;
    }
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    // An index past the end counts as nothing marked too, and the direction of the move is not
    // looked at here.
    if (current < 0 || current >= static_cast<int>(boxes.size())) {
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            const float d = Vec2::Distance(boxes[i].Centre(), start);
            if (d < bestScore) {
                bestScore = d;
                best = i;
            }
        }
        return best;
    }
    const Vec2 dir = Direction(move);
    if (dir.x == 0.0f && dir.y == 0.0f) {
        return current;
    }
    const Box& from = boxes[current];
    const Vec2 origin = from.Centre();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (i == current) {
            continue;
        }
        const Vec2 delta = boxes[i].Centre() - origin;
        const float along = delta.x * dir.x + delta.y * dir.y;
        // Centres must lie more than one unit ahead, so widgets that are practically level are not
        // reached by a sideways nudge.
        if (along <= 1.0f) {
            continue;   // beside or behind
        }
        // Sideways distance counts only beyond the overlap of the two boxes across the move, so
        // a row of buttons of unequal widths still reads as a row.
        const bool vertical = dir.x == 0.0f;
        const float lo = vertical ? std::max(from.min.x, boxes[i].min.x) : std::max(from.min.y, boxes[i].min.y);
        const float hi = vertical ? std::min(from.max.x, boxes[i].max.x) : std::min(from.max.y, boxes[i].max.y);
        const float across = lo <= hi ? 0.0f : lo - hi;
        // A box 100 ahead with a sideways gap of 50 scores 250 and loses to one 200 straight
        // ahead. The strict comparison below gives ties to the lower index.
        const float score = along + 3.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best >= 0 ? best : current;
}

} // namespace rt
