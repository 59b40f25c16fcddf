/*
 * Checks how UI rectangles are placed on the canvas and mapped to the screen, and in which order
 * graphics are drawn. The parameterised test sets a screen size, builds a canvas and compares
 * scale, canvas size and anchored boxes in pixels. The other two work in canvas units on nested,
 * turned nodes and on the draw list that Rebuild produces.
 */
#include "UiTestScene.h"

#include "runtime/ui/Image.h"

namespace {

struct ScreenCase {
    int width;
    int height;
    float scale;        // pixels per canvas unit
    float canvasWidth;  // canvas units
    float canvasHeight;
};

class UiCanvasTest : public UiTestScene, public ::testing::WithParamInterface<ScreenCase> {};

// Screen pixel rectangle of a node: left, top, right, bottom.
struct PixelBox {
    float left, top, right, bottom;
};

// Maps two opposite corners through the node's transform and then to pixels. Canvas y grows
// upwards and screen y downwards, so r.min lands at the bottom left; min and max sort the corners
// again. Two corners describe the box only while the node is not turned.
PixelBox BoxOf(rt::Node* node, const rt::Canvas& canvas) {
    rt::UiRect r;
    EXPECT_TRUE(rt::ResolveUiRect(*node, r));
    const rt::Vec2 a = canvas.CanvasToScreen(r.toCanvas.Apply(r.min));
    const rt::Vec2 b = canvas.CanvasToScreen(r.toCanvas.Apply(r.min + r.size));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

TEST_P(UiCanvasTest, FitsTheReferenceAndKeepsEdgeAnchorsAtTheEdges) {
    const ScreenCase c = GetParam();
    rt::Screen::width = c.width;
    rt::Screen::height = c.height;
    rt::Node* root = MakeCanvas();
    const rt::Canvas& canvas = *root->GetComponent<rt::Canvas>();
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.Size().x, c.canvasWidth, 0.1f);
    EXPECT_NEAR(canvas.Size().y, c.canvasHeight, 0.1f);

    // A bar pinned to the top, one to the bottom, one in the middle, one stretched with a margin.
    rt::Node* top = MakeRect(root, "Top", {0, 0}, {200, 100});
    // Anchor and pivot share the same point of the edge, so a zero offset puts the bar's own edge
    // exactly on the canvas edge at each screen size.
    top->GetComponent<rt::RectTransform>()->anchorMin = {0.5f, 1.0f};
    top->GetComponent<rt::RectTransform>()->anchorMax = {0.5f, 1.0f};
    top->GetComponent<rt::RectTransform>()->pivot = {0.5f, 1.0f};
    rt::Node* bottom = MakeRect(root, "Bottom", {0, 0}, {200, 100});
    bottom->GetComponent<rt::RectTransform>()->anchorMin = {0.5f, 0.0f};
    bottom->GetComponent<rt::RectTransform>()->anchorMax = {0.5f, 0.0f};
    bottom->GetComponent<rt::RectTransform>()->pivot = {0.5f, 0.0f};
    rt::Node* middle = MakeRect(root, "Middle", {0, 0}, {200, 100});
    // With the anchors stretched over the parent, the size is added to the parent's: -100 leaves a
    // margin of 50 units on each side, so a 1080 wide canvas gives a bar 980 wide.
    rt::Node* filled = MakeRect(root, "Filled", {0, 0}, {-100, -100});
    filled->GetComponent<rt::RectTransform>()->anchorMin = {0.0f, 0.0f};
    filled->GetComponent<rt::RectTransform>()->anchorMax = {1.0f, 1.0f};

    const PixelBox t = BoxOf(top, canvas);
    EXPECT_NEAR(t.top, 0.0f, 0.01f);
    EXPECT_NEAR(t.bottom - t.top, 100 * c.scale, 0.01f);
    const PixelBox b = BoxOf(bottom, canvas);
    EXPECT_NEAR(b.bottom, static_cast<float>(c.height), 0.01f);
    const PixelBox m = BoxOf(middle, canvas);
    EXPECT_NEAR((m.left + m.right) * 0.5f, c.width * 0.5f, 0.01f);
    EXPECT_NEAR((m.top + m.bottom) * 0.5f, c.height * 0.5f, 0.01f);
    EXPECT_NEAR(m.right - m.left, 200 * c.scale, 0.01f);
    const PixelBox f = BoxOf(filled, canvas);
    EXPECT_NEAR(f.left, 50 * c.scale, 0.01f);
    // Screen y runs down, so the bottom margin is subtracted from the height: at 540 x 960 that is
    // 960 - 50 * 0.5 = 935.
    EXPECT_NEAR(f.bottom, c.height - 50 * c.scale, 0.01f);
}

// The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the screen
// divided by it. For 1920 x 1080 the ratios are 1.78 and 0.5625, so the canvas is 1920 / 0.5625 =
// 3413.33 wide and 1920 high.
INSTANTIATE_TEST_SUITE_P(Screens, UiCanvasTest,
                         ::testing::Values(ScreenCase{540, 960, 0.5f, 1080, 1920},
                                           ScreenCase{1080, 2340, 1.0f, 1080, 2340},
                                           ScreenCase{1080, 1920, 1.0f, 1080, 1920},
                                           ScreenCase{1920, 1080, 0.5625f, 3413.33f, 1920}));

TEST_F(UiTestScene, LocalPositionScaleAndTurnMoveTheRectangle) {
    rt::Node* root = MakeCanvas();
    rt::Node* panel = MakeRect(root, "Panel", {100, -200}, {400, 400});
    rt::Node* child = MakeRect(panel, "Child", {0, 100}, {50, 50});
    panel->SetLocalScale({2, 2, 1});
    panel->SetLocalAngle(90);   // counter-clockwise, as in the world
    rt::UiRect r;
    ASSERT_TRUE(rt::ResolveUiRect(*child, r));
    // The child sits 100 up in the panel; turned 90 and doubled that is 200 to the left.
    const rt::Vec2 centre = r.CanvasCentre();
    // The panel's centre is at (540 + 100, 960 - 200) = (640, 760). The child's offset (0, 100)
    // doubles to (0, 200) and turns to (-200, 0), which gives (440, 760).
    EXPECT_NEAR(centre.x, 540 + 100 - 200, 1e-3f);
    EXPECT_NEAR(centre.y, 960 - 200, 1e-3f);

    // SetCanvasPosition puts the pivot on a canvas point whatever the parents do.
    child->GetComponent<rt::RectTransform>()->SetCanvasPosition({300, 400});
    // Reading the position back goes through the panel's turn and scale again. From the panel's
    // centre the target is (-340, -360) away, which undone by the turn and halved is a local
    // offset of (-180, 170).
    const rt::Vec2 moved = child->GetComponent<rt::RectTransform>()->CanvasPosition();
    EXPECT_NEAR(moved.x, 300, 1e-3f);
    EXPECT_NEAR(moved.y, 400, 1e-3f);
}

TEST_F(UiTestScene, DrawListFollowsHierarchyAndSkipsInactive) {
    rt::Node* root = MakeCanvas();
    rt::Node* back = MakeRect(root, "Back", {0, 0}, {100, 100});
    auto* backImage = back->AddComponent<rt::Image>();
    rt::Node* front = MakeRect(root, "Front", {0, 0}, {100, 100});
    auto* frontImage = front->AddComponent<rt::Image>();
    // Created after Front but expected before it in the list: a parent's children follow it
    // directly, ahead of its next sibling, whatever the order of creation.
    rt::Node* onBack = MakeRect(back, "OnBack", {0, 0}, {10, 10});
    auto* onBackImage = onBack->AddComponent<rt::Image>();
    rt::Node* hidden = MakeRect(front, "Hidden", {0, 0}, {10, 10});
    hidden->AddComponent<rt::Image>();
    hidden->SetActive(false);

    rt::Canvas& canvas = *root->GetComponent<rt::Canvas>();
    // No frame runs in this test, so the list is built by hand; it has to be rebuilt after the
    // sibling order changes below.
    canvas.Rebuild(540, 960);
    // Three of the four images: Hidden is inactive and gets no entry. The assert also stops the
    // test before the indexing below could run past a shorter list.
    ASSERT_EQ(canvas.Items().size(), 3u);
    EXPECT_EQ(canvas.Items()[0].graphic, backImage);
    EXPECT_EQ(canvas.Items()[1].graphic, onBackImage);
    EXPECT_EQ(canvas.Items()[2].graphic, frontImage);

    front->SetAsFirstSibling();
    canvas.Rebuild(540, 960);
    EXPECT_EQ(canvas.Items()[0].graphic, frontImage);
}

} // namespace
