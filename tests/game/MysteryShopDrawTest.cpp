/*
 * Renders the mystery shop with one bought good and two unbought ones, then checks colours at
 * points taken from the real layout. The offer is written straight into the player's data before
 * the screen opens, and the canvas turns widget centres into window pixels. Sampling there shows
 * that the mark really covers the price button, which the nodes' active flags alone could not
 * prove.
 */
#include "ResultScreenFixture.h"

#include "runtime/UiTestScene.h"

#include "game/ui/UIMysteryShopView.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/FontCache.h"
#include "runtime/ui/RectTransform.h"

#include <SDL_image.h>

#include <cstdlib>
#include <string>

namespace {

// The mystery shop drawn from the built assets. With ZORVIK_SHOTS=DIR set, it is also written
// to DIR/mystery_shop.png for a look.
class MysteryShopDraw : public resulttest::ResultScreenFixture {
protected:
    // The window size and the font folder are set before the base fixture builds its scene, so the
    // layout matches the 540 by 960 target drawn later.
    void SetUp() override {
        rt::Screen::width = 540;
        rt::Screen::height = 960;
        rt::FontCache::AddSearchFolder("/usr/share/fonts/truetype/dejavu");
        ResultScreenFixture::SetUp();
    }

    // The centre of a widget in window pixels.
    rt::Vec2 ScreenPoint(const rt::Node& node) const {
        // Uses EXPECT because ASSERT cannot leave a function that returns a value. If the widget
        // cannot be resolved, the failure is recorded and the point comes from a default
        // rectangle.
        rt::UiRect rect;
        EXPECT_TRUE(rt::ResolveUiRect(node, rect)) << node.name;
        const rt::Canvas* canvas = scene->FindPath("UIRoot/UICanvas")->GetComponent<rt::Canvas>();
        return canvas->CanvasToScreen(rect.CanvasCentre());
    }
};

TEST_F(MysteryShopDraw, ABoughtGoodIsCoveredByItsGreenMarkAndTheOthersShowTheirPriceButtons) {
    ::MysteryShop& shop = Player()->mysteryShop;
    // The third value marks a good as bought. Weapon 50005 is bought and so is missing from the
    // stock list on the next line, just as a real purchase would leave it.
    shop.goods = {{50005, 0, true}, {60004, 1, false}, {70003, 0, false}};
    shop.all = {{60004, 1}, {70003, 0}};
    OpenHome();
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMysteryShop);
    Seconds(1.5f);   // the sway-in has settled
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    if (const char* dir = std::getenv("ZORVIK_SHOTS")) {
        IMG_SavePNG(target.surface, (std::string(dir) + "/mystery_shop.png").c_str());
    }
    rt::Node* items = UIManager::Initial()->Find(UIPanel::UIMysteryShop)->GetNode()->Find("Black_bg/Dynamic/MysteryShopItem");
    ASSERT_EQ(items->Children().size(), 3u);
    // The centre of each item's mark: green where it is bought, the orange price button elsewhere.
    for (size_t i = 0; i < 3; ++i) {
        rt::Node* mark = items->Children()[i]->Find("PropsWeapon/Obtained/Image");
        rt::Node* button = items->Children()[i]->Find("PropsWeapon/Btn_Purchase");
        const rt::Vec2 markAt = ScreenPoint(*mark);
        const rt::Vec2 buttonAt = ScreenPoint(*button);
        // Sampled off the button's centre, 30 pixels right and 12 down. For the bought good the
        // same spot lies under the veil, so one sample serves both branches.
        const SDL_Color price = target.At(static_cast<int>(buttonAt.x) + 30, static_cast<int>(buttonAt.y) + 12);
        if (i == 0) {
            // Taken 18 pixels up and left of the mark's centre. Green must lead red by more than
            // 40, so a red of 100 needs a green of at least 141.
            const SDL_Color c = target.At(static_cast<int>(markAt.x) - 18, static_cast<int>(markAt.y) - 18);
            EXPECT_GT(c.g, c.r + 40) << "mark";
            EXPECT_LT(price.r, 200) << "the button lies under a dark veil";
        } else {
            EXPECT_GT(price.r, 200) << i;
            // Red well above blue tells the orange button from a white or grey area, which would
            // pass the brightness check alone.
            EXPECT_GT(price.r, price.b + 80) << i;
        }
    }
}

} // namespace
