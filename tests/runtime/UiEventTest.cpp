#include "UiTestScene.h"

#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using Phase = rt::Input::PointerPhase;

class UiEventTest : public UiTestScene {
protected:
    // A button with an image at a canvas offset from the centre; clicks are counted by name.
    rt::Button* MakeButton(rt::Node* parent, const char* name, rt::Vec2 position, rt::Vec2 size = {200, 100}) {
        rt::Node* node = MakeRect(parent, name, position, size);
        node->AddComponent<rt::Image>();
        auto* button = node->AddComponent<rt::Button>();
        const std::string label = name;
        button->onClick.AddListener([this, label] { clicks.push_back(label); });
        return button;
    }
    rt::EventSystem& Events() { return scene->System<rt::EventSystem>(); }

    std::vector<std::string> clicks;
};

// The centre of the screen is canvas (540, 960); one canvas unit is half a pixel at 540 x 960.
constexpr rt::Vec2 kCentre{270, 480};

TEST_F(UiEventTest, TheTopMostTargetTakesTheClick) {
    rt::Node* root = MakeCanvas();
    MakeButton(root, "Back", {0, 0});
    MakeButton(root, "Front", {100, 0});   // overlaps the right half of Back
    Frame();

    TapAt({kCentre.x + 30, kCentre.y});    // both are under this point
    TapAt({kCentre.x - 40, kCentre.y});    // only Back is
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));

    // Drawn first now, so covered.
    clicks.clear();
    root->Find("Front")->SetAsFirstSibling();
    TapAt({kCentre.x + 30, kCentre.y});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));

    // A graphic without a handler on top blocks; one with raycastTarget false does not.
    clicks.clear();
    rt::Node* cover = MakeRect(root, "Cover", {0, 0}, {1080, 1920});
    auto* coverImage = cover->AddComponent<rt::Image>();
    TapAt({kCentre.x - 40, kCentre.y});
    EXPECT_TRUE(clicks.empty());
    coverImage->raycastTarget = false;
    TapAt({kCentre.x - 40, kCentre.y});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

TEST_F(UiEventTest, ClicksNeedTheReleaseOverTheSameButton) {
    rt::Node* root = MakeCanvas();
    MakeButton(root, "A", {-300, 0});
    MakeButton(root, "B", {300, 0});
    Frame();
    const rt::Vec2 a{kCentre.x - 150, kCentre.y};
    const rt::Vec2 b{kCentre.x + 150, kCentre.y};
    Pointer(Phase::Down, a);
    Frame();
    EXPECT_TRUE(root->Find("A")->GetComponent<rt::Button>()->IsPressed());
    Pointer(Phase::Move, b);
    Pointer(Phase::Up, b);
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(root->Find("A")->GetComponent<rt::Button>()->IsPressed());

    // Fingers and the mouse alike; two fingers at once each get their own button.
    Pointer(Phase::Down, a, 1);
    Pointer(Phase::Down, b, 2);
    Pointer(Phase::Up, b, 2);
    Pointer(Phase::Up, a, 1);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
}

TEST_F(UiEventTest, DisabledButtonsAreGreyAndDoNothing) {
    rt::Node* root = MakeCanvas();
    rt::Button* button = MakeButton(root, "Start", {0, 0});
    auto* image = button->GetNode()->GetComponent<rt::Image>();
    Frame();
    EXPECT_EQ(image->tint, button->normalColor);

    button->SetInteractable(false);
    Frame();
    TapAt(kCentre);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(image->tint, button->disabledColor);
    EXPECT_EQ(Events().Tap(*button->GetNode()), "UICanvas/Start is not interactable");

    // A non-interactable group greys and silences everything below, yet still blocks touches.
    button->SetInteractable(true);
    auto* group = root->AddComponent<rt::CanvasGroup>();
    group->interactable = false;
    Frame();
    TapAt(kCentre);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(image->tint, button->disabledColor);
    EXPECT_TRUE(Events().IsOverUi(kCentre));

    // A group that lets touches through: nothing below is hit at all.
    group->interactable = true;
    group->blocksRaycasts = false;
    Frame();
    EXPECT_FALSE(Events().IsOverUi(kCentre));
    TapAt(kCentre);
    EXPECT_TRUE(clicks.empty());

    group->blocksRaycasts = true;
    TapAt(kCentre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Start"}));

    // The groups above follow the tree: a closed group on a new parent, or on none, counts at once.
    rt::Node* shut = root->CreateChild("Shut");
    shut->AddComponent<rt::CanvasGroup>()->interactable = false;
    EXPECT_TRUE(button->IsInteractable());
    button->GetNode()->SetParent(shut);
    EXPECT_FALSE(button->IsInteractable());
    scene->Destroy(shut->GetComponent<rt::CanvasGroup>());
    EXPECT_TRUE(button->IsInteractable());
    Frame();
    EXPECT_EQ(image->tint, button->normalColor);
}

TEST_F(UiEventTest, DriverTapGoesThroughTheHitTest) {
    rt::Node* root = MakeCanvas();
    rt::Node* home = MakeRect(root, "UIHome", {0, 0}, {1080, 1920});
    rt::Node* dynamic = MakeRect(home, "Dynamic", {0, 0}, {1080, 1920});
    rt::Button* start = MakeButton(dynamic, "StartGame", {0, -342});
    rt::Node* label = MakeRect(start->GetNode(), "Text", {0, 0}, {200, 100});
    label->AddComponent<rt::Text>()->text = "Start";
    Frame();

    // Through the scene's event system, as the driver's `tap` does.
    rt::Node* node = scene->FindPath("UICanvas/UIHome/Dynamic/StartGame");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Events().Tap(*node), "");
    EXPECT_EQ(clicks, (std::vector<std::string>{"StartGame"}));

    // A popup over it.
    rt::Node* popup = MakeRect(root, "UIMessageTips", {0, -300}, {600, 300});
    popup->AddComponent<rt::Image>();
    EXPECT_EQ(Events().Tap(*node), "covered by UICanvas/UIMessageTips");
    popup->SetActive(false);

    // Slid off the screen.
    dynamic->SetLocalPosition(rt::Vec2{0, -1400});
    EXPECT_EQ(Events().Tap(*node), "UICanvas/UIHome/Dynamic/StartGame is off screen");
    dynamic->SetLocalPosition(rt::Vec2{0, 0});

    // A plain picture takes no tap.
    rt::Node* picture = MakeRect(root, "Picture", {0, 500}, {100, 100});
    picture->AddComponent<rt::Image>();
    EXPECT_EQ(Events().Tap(*picture), "nothing at UICanvas/Picture takes a tap");
    EXPECT_EQ(clicks.size(), 1u);
}

// A screen that binds its button when it starts, as the game's screens do.
class BindsOnStart : public rt::Component {
public:
    std::vector<std::string>* clicks = nullptr;
    void Start() override {
        GetNode()->GetComponent<rt::Button>()->onClick.AddListener([this] { clicks->push_back("bound"); });
    }
};

// A screen opened in the frame just drawn has not started yet; the driver's tap, coming between
// frames, still finds its button bound, as a finger's press in the next frame would.
TEST_F(UiEventTest, DriverTapReachesAScreenOpenedThisFrame) {
    rt::AppDef def;
    def.headless = true;
    rt::App app(def);
    app.Start();
    rt::Node* canvas = app.GetScene().CreateNode("UICanvas");
    canvas->AddComponent<rt::Canvas>();
    app.Frame();

    rt::Node* screen = MakeRect(canvas, "UIVictory", {0, 0}, {400, 200});
    screen->AddComponent<rt::Image>();
    screen->AddComponent<rt::Button>();
    screen->AddComponent<BindsOnStart>()->clicks = &clicks;
    std::ostringstream out;
    EXPECT_EQ(rt::Driver::Run(app, {"tap", "UIVictory"}, out), "");
    EXPECT_EQ(clicks, (std::vector<std::string>{"bound"}));
    app.Leave();
}

TEST_F(UiEventTest, DragsScrollTheViewAndCancelTheClick) {
    rt::Node* root = MakeCanvas();
    rt::Node* view = MakeRect(root, "Scroll View", {0, 0}, {600, 400});
    view->AddComponent<rt::Image>();
    auto* scroll = view->AddComponent<rt::ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    rt::Node* viewport = MakeRect(view, "Viewport", {0, 0}, {600, 400});
    viewport->AddComponent<rt::RectMask>();
    rt::Node* content = MakeRect(viewport, "Content", {0, 0}, {1800, 400});
    content->GetComponent<rt::RectTransform>()->pivot = {0.0f, 0.5f};
    content->SetLocalPosition(rt::Vec2{-300, 0});   // left edges together
    rt::Button* item = MakeButton(content, "Item", {150, 0});
    item->GetNode()->GetComponent<rt::RectTransform>()->anchorMin = {0.0f, 0.5f};   // from the list's left
    item->GetNode()->GetComponent<rt::RectTransform>()->anchorMax = {0.0f, 0.5f};
    Frame();

    // Drag left by 200 canvas units (100 pixels), starting on the item.
    const rt::Vec2 start{kCentre.x - 75, kCentre.y};
    Pointer(Phase::Down, start);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        Pointer(Phase::Move, {start.x - 25.0f * i, start.y});
        Frame();
    }
    Pointer(Phase::Up, {start.x - 100, start.y});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(content->LocalPosition().x, -500.0f, 0.5f);

    // Clamped: the content cannot leave the viewport's right edge uncovered.
    Pointer(Phase::Down, {kCentre.x + 100, kCentre.y});
    Frame();
    Pointer(Phase::Move, {kCentre.x - 900, kCentre.y});
    Frame();
    Pointer(Phase::Up, {kCentre.x - 900, kCentre.y});
    Frame();
    EXPECT_NEAR(content->LocalPosition().x, -300.0f - 1200.0f, 0.5f);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 1.0f, 1e-3f);

    // The part of the list outside the viewport is neither drawn nor hit.
    scroll->SetNormalizedPosition({0.0f, 0.0f});
    EXPECT_NEAR(content->LocalPosition().x, -300.0f, 0.5f);
    content->GetChild(0)->SetLocalPosition(rt::Vec2{700, 0});   // canvas x 840..1040, the view ends at 840
    Frame();
    TapAt({475, kCentre.y});
    EXPECT_TRUE(clicks.empty());
    content->GetChild(0)->SetLocalPosition(rt::Vec2{500, 0});   // now inside
    Frame();
    TapAt({375, kCentre.y});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Item"}));
}

TEST_F(UiEventTest, AFlickGlidesOnAndComesToRest) {
    rt::Node* root = MakeCanvas();
    rt::Node* view = MakeRect(root, "Scroll View", {0, 0}, {600, 800});
    view->AddComponent<rt::Image>();
    auto* scroll = view->AddComponent<rt::ScrollRect>();
    scroll->horizontal = false;
    scroll->viewportPath = "";
    scroll->contentPath = "Content";   // no viewport node: the view's own rectangle
    rt::Node* content = MakeRect(view, "Content", {0, 0}, {600, 4000});
    content->GetComponent<rt::RectTransform>()->pivot = {0.5f, 1.0f};
    content->SetLocalPosition(rt::Vec2{0, 400});   // top edges together
    Frame();

    // Flick up: 300 canvas units in three frames, then let go.
    Pointer(Phase::Down, {kCentre.x, kCentre.y + 100});
    Frame();
    for (int i = 1; i <= 3; ++i) {
        Pointer(Phase::Move, {kCentre.x, kCentre.y + 100 - 50.0f * i});
        Frame();
    }
    Pointer(Phase::Up, {kCentre.x, kCentre.y - 50});
    Frame();
    const float released = content->LocalPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    Frame(10);
    EXPECT_GT(content->LocalPosition().y, released + 20.0f);   // still gliding
    Frame(600);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    const float rest = content->LocalPosition().y;
    Frame(10);
    EXPECT_FLOAT_EQ(content->LocalPosition().y, rest);
    EXPECT_LE(rest, 400.0f + 3200.0f);   // never past the list's end
}

// A resting view keeps what it measured; a change anywhere up the chain, between idle frames,
// must still pull the content back into bounds.
TEST_F(UiEventTest, AnIdleViewSeesAWiderViewportUpItsChain) {
    struct Case {
        const char* name;
        bool stretchViewport;   // the viewport fills the view, and the view is what grows
    };
    for (const Case& c : {Case{"viewport's own size", false}, Case{"the view's size above it", true}}) {
        SCOPED_TRACE(c.name);
        rt::Node* root = MakeCanvas();
        rt::Node* view = MakeRect(root, "Scroll View", {0, 0}, {600, 400});
        auto* scroll = view->AddComponent<rt::ScrollRect>();
        scroll->vertical = false;
        scroll->inertia = false;
        rt::Node* viewport = MakeRect(view, "Viewport", {0, 0}, {600, 400});
        auto* viewportRect = viewport->GetComponent<rt::RectTransform>();
        if (c.stretchViewport) {
            viewportRect->anchorMin = {0.0f, 0.0f};
            viewportRect->anchorMax = {1.0f, 1.0f};
            viewportRect->sizeDelta = {0.0f, 0.0f};
        }
        rt::Node* content = MakeRect(viewport, "Content", {0, 0}, {1800, 400});
        content->GetComponent<rt::RectTransform>()->pivot = {0.0f, 0.5f};
        content->SetLocalPosition(rt::Vec2{-1500, 0});   // right edges together
        Frame(3);
        EXPECT_FLOAT_EQ(content->LocalPosition().x, -1500.0f);

        if (c.stretchViewport) {
            view->GetComponent<rt::RectTransform>()->sizeDelta = {1000, 400};
        } else {
            viewportRect->sizeDelta = {1000, 400};
        }
        Frame();
        // The view now ends 200 units further right: the content follows its right edge.
        EXPECT_NEAR(content->LocalPosition().x, -1300.0f, 1e-3f);
        scene->Destroy(root);
        Frame();
    }
}

TEST_F(UiEventTest, SliderFillFollowsTheValue) {
    rt::Node* root = MakeCanvas();
    rt::Node* bar = MakeRect(root, "HP", {0, 0}, {800, 60});
    auto* slider = bar->AddComponent<rt::Slider>();
    rt::Node* area = MakeRect(bar, "Fill Area", {0, 0}, {0, 0});
    area->GetComponent<rt::RectTransform>()->anchorMin = {0, 0};
    area->GetComponent<rt::RectTransform>()->anchorMax = {1, 1};
    rt::Node* fill = MakeRect(area, "Fill", {0, 0}, {0, 0});
    fill->AddComponent<rt::Image>();
    float notified = -1.0f;
    slider->onValueChanged.AddListener([&](float v) { notified = v; });
    Frame();

    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(notified, 0.3f);
    EXPECT_NEAR(fill->GetComponent<rt::RectTransform>()->Size().x, 240.0f, 1e-3f);
    slider->SetValue(7.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);

    // Pressing a quarter of the way along sets a quarter.
    TapAt({kCentre.x - 100, kCentre.y});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    // A health bar is not interactable: pressing it changes nothing.
    slider->interactable = false;
    TapAt({kCentre.x + 100, kCentre.y});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
}

TEST_F(UiEventTest, InputFieldTakesTypedText) {
    rt::Node* root = MakeCanvas();
    rt::Node* fieldNode = MakeRect(root, "Name", {0, 0}, {600, 100});
    fieldNode->AddComponent<rt::Image>();
    auto* field = fieldNode->AddComponent<rt::InputField>();
    field->characterLimit = 5;
    rt::Node* textNode = MakeRect(fieldNode, "Text", {0, 0}, {600, 100});
    auto* shown = textNode->AddComponent<rt::Text>();
    rt::Node* placeholder = MakeRect(fieldNode, "Placeholder", {0, 0}, {600, 100});
    placeholder->AddComponent<rt::Text>()->text = "Your name";
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    Frame();
    EXPECT_TRUE(placeholder->ActiveSelf());

    // Typing before the focus goes nowhere.
    rt::Input::PushText("x");
    Frame();
    EXPECT_EQ(field->GetText(), "");

    TapAt(kCentre);
    ASSERT_TRUE(field->IsFocused());
    rt::Input::PushText("Zö<b>rvik");   // "<" kept as typed, cut at five characters
    Frame();
    EXPECT_EQ(field->GetText(), "Zö<b>");
    EXPECT_FALSE(shown->richText);
    rt::Input::PushText("\b\b");
    Frame();
    EXPECT_EQ(field->GetText(), "Zö<");
    EXPECT_EQ(shown->text.substr(0, 4), "Zö<");

    // The driver's `type` writes into the focused field; a press elsewhere ends the editing.
    EXPECT_EQ(rt::Driver::Check({"type", "ab"}), "");
    field->Insert("ab");
    EXPECT_EQ(field->GetText(), "Zö<ab");
    TapAt({10, 10});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "Zö<ab");
    EXPECT_EQ(shown->text, "Zö<ab");

    // Return ends it too.
    TapAt(kCentre);
    rt::Input::PushText("\b\n");
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "Zö<a");
}

} // namespace
