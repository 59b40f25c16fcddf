/*
 * Plays the guide screen over a canvas of test buttons and checks that it leads the player through
 * a sequence of widgets, one press at a time. The mask highlights a target and covers the rest; a
 * press on the target runs the widget's own action, blocks the screen briefly and then moves the
 * highlight on. After the last target the guide index in PlayerDataManager rises and the screen
 * closes, which destroys the mask. Tests therefore fetch the mask again after frames have run, and
 * advance time by counting frames at 60 a second.
 */
#include "runtime/UiTestScene.h"

#include "game/save/PlayerDataManager.h"
#include "game/ui/GuideMask.h"
#include "game/ui/UIManager.h"
#include "runtime/anim/Tween.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The shipped guide screen over stand-ins for the widgets its sequences name: the home's garage
// button, then the garage's Roof tab, the first roof weapon's Select, strengthen mode and close
// button, each a pressable button.
class GuideMaskTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        rt::Node* canvas = scene->CreateNode("UIRoot")->CreateChild("UICanvas");
        canvas->AddComponent<rt::Canvas>();
        // Created in enum order, so that a UILayer value can be used as an index into layers.
        for (int i = 0; i < kUILayerCount; ++i) {
            layers.push_back(canvas->CreateChild(UILayerName(static_cast<UILayer>(i))));
        }
        rt::Node* permanent = layers[static_cast<int>(UILayer::Permanent)];
        // The buttons are 240 by 120 and placed so that none overlap: a tap on one can be refused
        // only because the mask covers it, not because another button lies on top.
        MakeButton(permanent, "UIHome/Refit/Btn_Refit", {-300, -600});
        MakeButton(permanent, "UIHome/Dynamic/StartGame", {0, -400});
        MakeButton(permanent, "UIRefitNew/Reality/RefitPanel/General/Btn/Roof/RoofDown", {200, 300});
        MakeButton(permanent,
                   "UIRefitNew/Reality/RefitPanel/WeaponDepotPanel/WeaponDepot/WeaponViewport/WeaponContentRoof/"
                   "WeaponItem/WeaponBtn/Btn_Select",
                   {250, -100});
        MakeButton(permanent, "UIRefitNew/Reality/RefitPanel/General/Btn/Equip/Btn_Strengthen", {-200, 300});
        MakeButton(permanent, "UIRefitNew/Btn_Close", {400, 800});
        Frame();
    }

    // A button at the end of a chain of plain rectangles named by the path's parts.
    void MakeButton(rt::Node* parent, const std::string& path, rt::Vec2 position) {
        rt::Node* node = parent;
        size_t from = 0;
        // Takes one name per round. For "UIHome/Refit/Btn_Refit" the first slash is at 6, so the
        // part is "UIHome" and the search goes on from 7; the round that finds no slash is the
        // last.
        while (from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            // Existing nodes are reused, so that buttons with a common beginning share one branch.
            // A second UIRefitNew would make the lookup by path ambiguous.
            rt::Node* next = node->Find(part);
            if (next == nullptr) {
                next = node->CreateChild(part);
                auto* rect = next->AddComponent<rt::RectTransform>();
                // Each link fills its parent, so the button's position counts from the canvas
                // centre however deep it hangs.
                rect->anchorMin = {0.0f, 0.0f};
                rect->anchorMax = {1.0f, 1.0f};
                rect->sizeDelta = {0.0f, 0.0f};
            }
            node = next;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        auto* rect = node->GetComponent<rt::RectTransform>();
        // The last node stops filling its parent and becomes a box of fixed size around its own
        // position.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->sizeDelta = {240.0f, 120.0f};
        node->SetLocalPosition(position);
        node->AddComponent<rt::Image>();
        // Records the press as the widget's own action, apart from the listener the guide adds.
        // The path is captured by value because the parameter is gone when the button is pressed.
        node->AddComponent<rt::Button>()->onClick.AddListener([this, path] { presses.push_back(path); });
    }

    GuideMask* Open() {
        UIManager::Initial()->UIOpenPanel(UIPanel::UIGuide);
        Frame();
        return Mask();
    }
    // Returns null once the guide has closed, which the tests use to notice an early end.
    GuideMask* Mask() const {
        UIBase* screen = UIManager::Initial()->Find(UIPanel::UIGuide);
        return screen != nullptr ? screen->GetNode()->GetComponentInChildren<GuideMask>() : nullptr;
    }
    // The centre of a widget in screen pixels.
    rt::Vec2 Pixels(const std::string& path) const {
        rt::UiRect rect;
        rt::ResolveUiRect(*scene->FindPath(path), rect);
        // The rectangle is resolved in canvas units, while pointer events and drawn pixels use
        // screen pixels.
        return scene->FindPath("UIRoot/UICanvas")->GetComponent<rt::Canvas>()->CanvasToScreen(rect.CanvasCentre());
    }
    // Returns an empty text when the press went through, otherwise the reason, which contains
    // "covered" when something lies above the widget.
    std::string Tap(const std::string& path) { return scene->System<rt::EventSystem>().Tap(*scene->FindPath(path)); }

    std::vector<rt::Node*> layers;
    std::vector<std::string> presses;
};

TEST_F(GuideMaskTest, EachPressWalksTheSequenceThenTheIndexRisesAndTheScreenCloses) {
    const int index = PlayerDataManager::Initial()->GetGuideIndex();
    ASSERT_EQ(index, 0);
    GuideMask* mask = Open();
    ASSERT_NE(mask, nullptr);
    // A copy, because the mask and its lists are gone before the last checks use the sequence.
    const std::vector<std::string> sequence = mask->CurrentSequence();
    ASSERT_EQ(sequence.size(), 4u);   // garage, Roof tab, the gifted gun's Select, close

    for (size_t step = 0; step < sequence.size(); ++step) {
        ASSERT_NE(Mask(), nullptr) << "guide gone before step " << step;
        EXPECT_EQ(Mask()->tarPath, sequence[step]);
        EXPECT_EQ(Mask()->targetIndex, static_cast<int>(step));
        EXPECT_EQ(Mask()->_materia._MaskType, 0.0f);   // a circle around the target
        // Only the highlighted widget takes the tap; the next one is still covered.
        if (step + 1 < sequence.size()) {
            EXPECT_NE(Tap(sequence[step + 1]).find("covered"), std::string::npos);
        }
        EXPECT_EQ(Tap(sequence[step]), "");
        Frame();
        ASSERT_EQ(presses.size(), step + 1);
        EXPECT_EQ(presses.back(), sequence[step]);   // the widget's own action ran
        if (step + 1 < sequence.size()) {
            // Blocked for 0.3 s: nothing is pressable, then the next highlight.
            EXPECT_EQ(Mask()->_materia._MaskType, 1.0f);
            EXPECT_NE(Tap(sequence[step]).find("covered"), std::string::npos);
            // Twelve frames are 0.2 s, still inside the block, so the old target must remain.
            // Eight more pass 0.3 s, and the next round expects the new highlight.
            Frame(12);
            EXPECT_EQ(Mask()->tarPath, sequence[step]);
            Frame(8);
        }
    }
    // There is no next target after the last press, so the screen needs this time only to finish
    // and close.
    Frame(20);
    EXPECT_EQ(PlayerDataManager::Initial()->GetGuideIndex(), index + 1);
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIGuide), nullptr);
    EXPECT_EQ(presses.size(), sequence.size());
    // The guide's listener left with it: pressing again runs only the widget's own action.
    EXPECT_EQ(Tap(sequence[0]), "");
    Frame();
    EXPECT_EQ(presses.size(), sequence.size() + 1);
}

TEST_F(GuideMaskTest, TheSecondGuideRunsItsOwnSequenceFromItsFirstPath) {
    // Raises the index from 0 to 1 before opening, since the index picks the sequence.
    PlayerDataManager::Initial()->NextGuiIndex();
    GuideMask* mask = Open();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->currentStage, 1);
    const std::vector<std::string> sequence = mask->_targetsPath.at(1).path;
    ASSERT_EQ(sequence.size(), 3u);
    std::vector<std::string> highlighted;
    for (size_t step = 0; step < sequence.size(); ++step) {
        ASSERT_NE(Mask(), nullptr);
        // Noted before the tap, because the path changes once the block is over.
        highlighted.push_back(Mask()->tarPath);
        EXPECT_EQ(Tap(Mask()->tarPath), "");
        // Twenty-five frames are about 0.42 s, longer than the 0.3 s block, so each round starts
        // with the next target ready.
        Frame(25);
    }
    EXPECT_EQ(highlighted, sequence);
    EXPECT_EQ(presses, sequence);
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIGuide), nullptr);
    EXPECT_EQ(PlayerDataManager::Initial()->GetGuideIndex(), 2);
}

TEST_F(GuideMaskTest, PressesOutsideTheHoleDoNothing) {
    GuideMask* mask = Open();
    ASSERT_NE(mask, nullptr);
    const std::string target = mask->tarPath;
    // Elsewhere on screen, and on another button, the mask takes the press.
    for (const rt::Vec2 pixels : {rt::Vec2{20, 20}, Pixels("UIHome/Dynamic/StartGame")}) {
        // Down and up fall in separate frames, as with a real finger, so that a full click would
        // be seen if the mask let it through.
        Pointer(rt::Input::PointerPhase::Down, pixels);
        Frame();
        Pointer(rt::Input::PointerPhase::Up, pixels);
        Frame();
    }
    // Half a second, longer than the block: a press wrongly taken as a step would have moved the
    // target by now.
    Frame(30);
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(Mask()->tarPath, target);
    EXPECT_EQ(Mask()->targetIndex, 0);
    // Inside the target's rectangle, off its centre, the press reaches it.
    const rt::Vec2 inside = Pixels(target) + rt::Vec2{40, 10};
    Pointer(rt::Input::PointerPhase::Down, inside);
    Frame();
    Pointer(rt::Input::PointerPhase::Up, inside);
    Frame();
    EXPECT_EQ(presses, std::vector<std::string>{target});
}

TEST_F(GuideMaskTest, TheHandPulsesBetweenOneAndOnePointOneEveryTwoSeconds) {
    GuideMask* mask = Open();
    ASSERT_NE(mask, nullptr);
    rt::Node* hand = mask->hand.Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->ActiveInHierarchy());
    // Both start outside the expected range, so the first frame replaces them.
    float low = 2.0f, high = 0.0f;
    float atPeriod = 0.0f;
    // Four seconds, two whole pulses, so both ends of the range are met.
    for (int frame = 0; frame < 240; ++frame) {
        Frame();
        low = std::min(low, hand->LocalScale().x);
        high = std::max(high, hand->LocalScale().x);
        if (frame == 60) atPeriod = hand->LocalScale().x;   // one second in: the top
    }
    EXPECT_NEAR(low, 1.0f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_NEAR(atPeriod, 1.1f, 0.01f);
    // The hand sits under the target's centre.
    rt::UiRect target, own;
    rt::ResolveUiRect(*mask->nextTarget.Get(), target);
    rt::ResolveUiRect(*hand, own);
    EXPECT_NEAR(own.toCanvas.Apply({0, 0}).x, target.CanvasCentre().x, 0.5f);
    EXPECT_NEAR(own.toCanvas.Apply({0, 0}).y, target.CanvasCentre().y - GuideMask::HandDrop, 0.5f);
}

TEST_F(GuideMaskTest, TheDarkeningLeavesARoundHoleOverTheTarget) {
    GuideMask* mask = Open();
    ASSERT_NE(mask, nullptr);
    // The hand lies near the target and would otherwise be drawn into the pixels sampled below.
    mask->hand.Get()->SetActive(false);
    // A white screen behind everything (the stand-in buttons are white too): only the mask darkens.
    rt::Node* paper = layers[0]->CreateChild("Paper");
    auto* rect = paper->AddComponent<rt::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    // Takes no presses and is only a bright ground: where a pixel is dark, the mask made it so.
    paper->AddComponent<rt::Image>()->raycastTarget = false;
    Frame();
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    const rt::Vec2 centre = Pixels(mask->tarPath);
    const float radius = mask->_materia._Origin[2] * 0.5f;   // half a pixel per canvas unit
    const auto dark = [&](float x, float y) { return target.At(static_cast<int>(x), static_cast<int>(y)).r < 128; };
    EXPECT_TRUE(dark(20, 20));
    EXPECT_TRUE(dark(520, 940));
    EXPECT_FALSE(dark(centre.x, centre.y));
    // The offset is 0.6 of the radius both ways, about 0.85 of it along the diagonal, so the point
    // is inside. At 0.95 both ways the distance is about 1.34 radii: inside the square, outside
    // the circle.
    EXPECT_FALSE(dark(centre.x + radius * 0.6f, centre.y - radius * 0.6f));
    // Inside the circle's square but outside the circle.
    EXPECT_TRUE(dark(centre.x + radius * 0.95f, centre.y - radius * 0.95f));
    EXPECT_TRUE(dark(centre.x - radius * 1.1f, centre.y));
}

TEST_F(GuideMaskTest, AMissingTargetEndsTheGuideInsteadOfBlockingTheGame) {
    scene->FindPath("UIRefitNew")->SetActive(false);   // the garage never opens
    GuideMask* mask = Open();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(Tap(mask->tarPath), "");
    // Past the block after the first press, so the guide is now looking for a widget that is
    // hidden. It waits and keeps the rest covered, in case the widget still appears.
    Frame(30);
    ASSERT_NE(Mask(), nullptr);
    EXPECT_TRUE(Mask()->Waiting());
    EXPECT_NE(Tap("UIHome/Dynamic/StartGame").find("covered"), std::string::npos);
    // Runs just beyond the longest wait, ten frames over, after which the guide gives up.
    Frame(static_cast<int>(GuideMask::TargetWaitSeconds * 60) + 10);
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIGuide), nullptr);
    // The index rises as after a finished guide, so the sequence that could not be completed is
    // not the current one any more.
    EXPECT_EQ(PlayerDataManager::Initial()->GetGuideIndex(), 1);
    EXPECT_EQ(Tap("UIHome/Dynamic/StartGame"), "");
}

} // namespace
