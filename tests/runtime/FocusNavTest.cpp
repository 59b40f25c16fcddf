#include "runtime/ui/FocusNav.h"

#include <gtest/gtest.h>

namespace {

using Nav = rt::Input::Nav;
using Box = rt::FocusNav::Box;

// Two rows of two, a wide button under them, and a small one high up to the right of the first.
//
//              [G]
//   [A]          [B]
//   [C]          [D]
//   [     E        ]
const std::vector<Box> kMenu = {
    {{0, 100}, {100, 150}},     // 0 A
    {{200, 100}, {300, 150}},   // 1 B
    {{0, 0}, {100, 50}},        // 2 C
    {{200, 0}, {300, 50}},      // 3 D
    {{0, -100}, {300, -50}},    // 4 E
    {{120, 220}, {160, 240}},   // 5 G
};

TEST(FocusNav, MovesAlongRowsAndColumnsAndStopsAtTheEdges) {
    struct Case {
        int from;
        Nav move;
        int to;
        const char* why;
    };
    const Case cases[] = {
        {0, Nav::Right, 1, "the next in the row, not the nearer one off to the side"},
        {0, Nav::Down, 2, "the next in the column"},
        {2, Nav::Down, 4, "a wide button below counts as in line"},
        {4, Nav::Up, 2, "up from a wide button: the first of the equally near ones"},
        {3, Nav::Left, 2, "left along the lower row"},
        {0, Nav::Up, 5, "the only one above"},
        {1, Nav::Right, 1, "nothing further right: it stays"},
        {4, Nav::Down, 4, "nothing below: it stays"},
        {0, Nav::None, 0, "no move"},
        {-1, Nav::Down, 3, "the first press marks the one nearest the start point"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::FocusNav::Next(kMenu, c.from, c.move, {260, 20}), c.to) << c.why;
    }
}

TEST(FocusNav, NothingToMarkWithoutButtons) {
    EXPECT_EQ(rt::FocusNav::Next({}, -1, Nav::Down, {0, 0}), -1);
    EXPECT_EQ(rt::FocusNav::Next({}, 3, Nav::Up, {0, 0}), -1);
}

} // namespace
