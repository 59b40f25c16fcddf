#include "runtime/loop/App.h"

#include <gtest/gtest.h>

namespace {

using Placement = rt::App::Placement;

// The first window lies inside the display's usable area with room for a title bar (above or below), portrait 9:16,
// never larger than the default nor smaller than the minimum; a remembered place is kept while
// it still lies on a display.
TEST(WindowPlacement, FitsTheDisplayOrTakesTheRememberedPlace) {
    struct Case {
        const char* name;
        std::string remembered;
        std::vector<Placement> usable;
        Placement expected;
    };
    const std::vector<Case> cases = {
        {"1366x768 under a panel", "", {{0, 0, 1366, 740}}, {497, 40, 371, 660}},
        {"1920x1080", "", {{0, 0, 1920, 1050}}, {690, 45, 540, 960}},
        {"second display's offset", "", {{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}}, {2294, 40, 531, 944}},
        {"a display too small", "", {{0, 0, 300, 400}}, {15, 0, 270, 480}},
        {"remembered, on screen", "100,50,600,800", {{0, 0, 1920, 1080}}, {100, 50, 600, 800}},
        {"remembered, off every display", "3000,50,600,800", {{0, 0, 1920, 1080}}, {690, 60, 540, 960}},
        {"remembered, under the minimum", "0,0,200,150", {{0, 0, 1920, 1080}}, {690, 60, 540, 960}},
        {"remembered, not X,Y,W,H", "10,10,600", {{0, 0, 1920, 1080}}, {690, 60, 540, 960}},
    };
    for (const Case& c : cases) {
        const Placement got = rt::App::PlaceWindow(c.remembered, c.usable, 540, 960);
        EXPECT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_EQ(got.y, c.expected.y) << c.name;
        EXPECT_EQ(got.w, c.expected.w) << c.name;
        EXPECT_EQ(got.h, c.expected.h) << c.name;
    }
}

} // namespace
