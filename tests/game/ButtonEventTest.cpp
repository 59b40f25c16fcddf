/*
 * Drives ButtonEvent's animations on widgets under the UIRoot template's top bar and samples them
 * at chosen moments. A test starts an effect, steps the scene at 60 frames a second and compares
 * scale, position, alpha or text with the stage expected by then. The counter tests also read the
 * analytics caught by the fixture's own sink. The window test goes through UIManager, so that
 * opening a panel runs Show, which starts the pop.
 */
#include "SceneFixture.h"

#include "game/ui/ButtonEvent.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/host/Analytics.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <filesystem>
#include <unistd.h>

// A window that pops up whenever it is shown, as the game's windows do.
class PopUpTestWindow : public UIBase {
public:
    // Tells reuse from rebuilding: a window shown again from the cache must leave this at 1.
    int inits = 0;
    void Init() override { ++inits; }
    void Show() override {
        UIBase::Show();
        ButtonEvent::Initial()->ClickPopUpWindows(GetNode());
    }
};
// The window test's template names this type as a string, so it has to be registered before that
// text is instantiated.
RT_REGISTER_COMPONENT(PopUpTestWindow);

namespace {

class ButtonEventTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        // The process id keeps test processes running side by side from writing to and deleting
        // each other's file.
        analyticsFile = std::filesystem::temp_directory_path() /
                        ("zorvik-buttonevent-" + std::to_string(::getpid()) + ".jsonl");
        auto sink = std::make_unique<rt::DesktopAnalytics>(analyticsFile.string());
        // Taken before the move below, which leaves sink empty. rt::Analytics owns the object from
        // then on, so this pointer must not be deleted here.
        analytics = sink.get();
        rt::Analytics::SetHost(std::move(sink));
        auto root = rt::Resources::Load<rt::Template>("UI", "UIRoot");
        ASSERT_TRUE(root);
        root->Instantiate(*scene);
        canvas = scene->FindPath("UIRoot/UICanvas/Topbar");
        ASSERT_NE(canvas, nullptr);
        events = ButtonEvent::Initial();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // With an error code, remove reports a missing file there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove(analyticsFile, ec);
    }

    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // loses none: 0.45 s gives 27 frames.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    rt::Node* Widget(const char* name, rt::Node* parent = nullptr) {
        rt::Node* node = (parent != nullptr ? parent : canvas)->CreateChild(name);
        node->AddComponent<rt::RectTransform>()->sizeDelta = {200.0f, 200.0f};
        return node;
    }
    // Counts design events of exactly this name. Entries lacking either field read as an empty
    // string and are passed over.
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& line : analytics->Lines()) {
            if (line.value("type", "") == "design" && line.value("event", "") == name) ++n;
        }
        return n;
    }

    rt::Node* canvas = nullptr;
    ButtonEvent* events = nullptr;
    rt::DesktopAnalytics* analytics = nullptr;
    std::filesystem::path analyticsFile;
};

TEST_F(ButtonEventTest, CounterBelowAHundredEndsOnItsPercentAndNothingElse) {
    rt::Node* panel = Widget("Panel");
    rt::Text* text = Widget("Text", panel)->AddComponent<rt::Text>();
    rt::Image* image = Widget("Car", panel)->AddComponent<rt::Image>();
    image->SetMaterialFloat("_Fill", 0.0f);
    events->TextNumUp(text, image, 40, 80, 1.0f, 10003);

    Seconds(0.5f);
    const std::string middle = text->text;
    EXPECT_EQ(middle.rfind("Unlocking ", 0), 0u) << middle;
    // "Unlocking " is 10 characters long, and stoi stops at the percent sign.
    const int shown = std::stoi(middle.substr(10));
    EXPECT_GT(shown, 40);
    EXPECT_LT(shown, 80);
    // The fill is the percent times 0.014, so 60 % gives 0.84. The tolerance is a little over one
    // percent step, which lets text and fill differ by one.
    EXPECT_NEAR(image->GetMaterialFloat("_Fill"), shown * 0.014f, 0.015f);

    // 3 s in all, well past the 1 s count, so the closing pulse has had time to finish too.
    Seconds(2.5f);
    EXPECT_EQ(text->text, "Unlocking 80%");
    EXPECT_FLOAT_EQ(image->GetMaterialFloat("_Fill"), 80 * 0.014f);
    EXPECT_TRUE(image->HasMaterial());
    EXPECT_EQ(panel->Find("UnlockEffect"), nullptr);
    EXPECT_EQ(Sent("Unlock_car_10003"), 0);
    EXPECT_FLOAT_EQ(text->GetNode()->LocalScale().x, 1.0f);   // the pulse is over
}

TEST_F(ButtonEventTest, CounterReachingAHundredShowsUnlockedAndPlaysTheEffect) {
    rt::Node* panel = Widget("Panel");
    rt::Text* text = Widget("Text", panel)->AddComponent<rt::Text>();
    rt::Node* car = Widget("Car", panel);
    // Off the origin, so an effect left at its default position would fail the comparison below.
    car->SetLocalPosition(rt::Vec3{30.0f, 40.0f, 0.0f});
    rt::Image* image = car->AddComponent<rt::Image>();
    image->SetMaterialFloat("_Fill", 0.0f);
    events->TextNumUp(text, image, 60, 100, 1.0f, 10003);

    // Three frames past the end of the 1 s count: the effect is up, but the car still has its fill
    // material.
    Seconds(1.05f);
    EXPECT_EQ(text->text, "<color=#454E51>unlocked</color>");
    EXPECT_EQ(Sent("Unlock_car_10003"), 1);
    rt::Node* effect = panel->Find("UnlockEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->LocalPosition(), car->LocalPosition());
    rt::Node* glow = effect->Find("CarGlow");
    ASSERT_NE(glow, nullptr);
    const rt::Image* glowImage = glow->GetComponent<rt::Image>();
    ASSERT_TRUE(glowImage->sprite);
    EXPECT_EQ(glowImage->sprite->name, "Unlock_10003");
    EXPECT_TRUE(image->HasMaterial());

    Seconds(0.45f);
    EXPECT_FALSE(image->HasMaterial());   // drawn plainly 0.4 s after the end
    ASSERT_NE(panel->Find("UnlockEffect"), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(panel->Find("UnlockEffect"), nullptr);   // gone 1 s after the end
    EXPECT_EQ(Sent("Unlock_car_10003"), 1);
}

TEST_F(ButtonEventTest, ARecycledWindowIsFrozenOrClosedAndPopsAgainFromHalfSize) {
    UIManager* ui = UIManager::Initial();
    // Filling the cache first makes UIOpenPanel build the test window under the settings panel's
    // key.
    ui->m_Cache[UIPanel::UISetting] = rt::Template::FromText(
        R"({"name": "UISetting", "components": [{"type": "RectTransform", "anchor": "stretch", "size": [0, 0]},
                                               {"type": "PopUpTestWindow", "LayerType": "Topbar"}]})",
        "window");
    ui->UIOpenPanel(UIPanel::UISetting);
    auto* window = dynamic_cast<PopUpTestWindow*>(ui->Find(UIPanel::UISetting));
    ASSERT_NE(window, nullptr);
    rt::Node* node = window->GetNode();
    const rt::CanvasGroup* group = node->GetComponent<rt::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Checked before any frame has run: the pop sets its starting scale and alpha at once, so the
    // window never flashes at full size.
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Seconds(0.2f);
    EXPECT_NEAR(node->LocalScale().x, 1.1f, 0.01f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // Pressing close again while it closes does not start the close over.
    events->ClickRecycleWindows(node, UIPanel::UISetting, false);
    Seconds(0.1f);
    EXPECT_TRUE(node->ActiveSelf());   // still closing
    events->ClickRecycleWindows(node, UIPanel::UISetting, false);
    // Now 0.25 s after the first press but just 0.15 s after the second. The first close has run
    // to its end, and with false the window is hidden and kept.
    Seconds(0.15f);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(ui->Find(UIPanel::UISetting), window);

    ui->UIOpenPanel(UIPanel::UISetting);
    EXPECT_EQ(ui->Find(UIPanel::UISetting), window);
    EXPECT_EQ(window->inits, 1);
    EXPECT_EQ(node->LocalScale(), (rt::Vec3{0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.0f);

    // Reopened while it is closing, it stays open.
    events->ClickRecycleWindows(node, UIPanel::UISetting, false);
    Seconds(0.1f);
    ui->UIOpenPanel(UIPanel::UISetting);
    // The interrupted close would have ended within this time; the reopening must have cancelled
    // it, or the window would be hidden now.
    Seconds(0.5f);
    EXPECT_TRUE(node->ActiveSelf());

    // The last close destroys the window, which leaves the raw pointer dangling. The handle can
    // still be asked and turns empty.
    rt::Handle<PopUpTestWindow> handle(window);
    events->ClickRecycleWindows(node, UIPanel::UISetting, true);
    Seconds(0.3f);
    EXPECT_EQ(ui->Find(UIPanel::UISetting), nullptr);
    EXPECT_FALSE(handle);
}

TEST_F(ButtonEventTest, PosMoveWithoutHideOnlyMovesAndWithHideFadesAndHidesIt) {
    rt::Node* panel = Widget("Panel");
    rt::Node* other = Widget("Other");
    events->ClickPosMove(panel, rt::Vec3{0.0f, -1400.0f, 0.0f}, 0.4f);
    Seconds(0.2f);
    EXPECT_GT(panel->LocalPosition().y, -1400.0f);
    EXPECT_LT(panel->LocalPosition().y, 0.0f);
    Seconds(0.3f);
    EXPECT_EQ(panel->LocalPosition(), (rt::Vec3{0.0f, -1400.0f, 0.0f}));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(other->ActiveSelf());
    // Without a node to hide, no fade is set up, so neither node gains a CanvasGroup.
    EXPECT_EQ(panel->GetComponent<rt::CanvasGroup>(), nullptr);
    EXPECT_EQ(other->GetComponent<rt::CanvasGroup>(), nullptr);

    events->ClickPosMove(panel, rt::Vec3{0.0f, 0.0f, 0.0f}, 0.4f, other);
    Seconds(0.2f);
    // Looked up after the move has begun, because the fade itself adds the group to a node that
    // had none.
    const rt::CanvasGroup* group = other->GetComponent<rt::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_TRUE(other->ActiveSelf());
    Seconds(0.3f);
    EXPECT_EQ(panel->LocalPosition(), (rt::Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(other->ActiveSelf());
}

TEST_F(ButtonEventTest, PressDipsSwellsAndSettlesWithZAlong) {
    rt::Node* button = Widget("Button");
    events->ClickButton(button);
    Seconds(0.1f);
    EXPECT_NEAR(button->LocalScale().x, 0.9f, 0.005f);
    EXPECT_NEAR(button->LocalScale().z, 0.9f, 0.005f);
    Seconds(0.2f);
    EXPECT_NEAR(button->LocalScale().y, 1.1f, 0.005f);
    // The scale is near 1.1 here, not 1. The new press must still settle on exactly 1 and not on
    // the scale it began from.
    events->ClickButton(button);   // pressed again mid-way: starts over from where it is
    Seconds(0.45f);
    EXPECT_EQ(button->LocalScale(), (rt::Vec3{1.0f, 1.0f, 1.0f}));
}

} // namespace
