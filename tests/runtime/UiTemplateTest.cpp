/*
 * Brings widgets to life from JSON templates and checks what reaches the scene. One test loads a
 * panel fixture under a canvas, runs a frame, then looks nodes up by path and checks button, text,
 * slider, image and animator state. The other feeds in a template whose values have the wrong type
 * and expects a message with the JSON path for each, plus default values. Both capture stderr, the
 * first to demand silence and the second to read the messages.
 */
#include "UiTestScene.h"

#include "runtime/anim/Animator.h"
#include "runtime/io/Template.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

#include <fstream>
#include <sstream>

namespace {

class UiTemplateTest : public UiTestScene {
protected:
    // Returns null when FromText gives no template, so callers must assert on the result before
    // searching the panel.
    rt::Node* LoadPanel(rt::Node* parent) {
        const std::string file = ZORVIK_SOURCE_DIR "/tests/fixtures/ui/TestPanel.prefab.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        panelTemplate = rt::Template::FromText(text.str(), file);
        return panelTemplate ? panelTemplate->Instantiate(*scene, parent) : nullptr;
    }
    // Held by the fixture so that the template outlives LoadPanel and stays alive while the test
    // uses the nodes made from it.
    std::shared_ptr<rt::Template> panelTemplate;
};

TEST_F(UiTemplateTest, WidgetsComeUpFromTheTemplate) {
    rt::Node* canvas = MakeCanvas();
    ::testing::internal::CaptureStderr();
    // LoadPanel both parses and instantiates inside the capture, so a message from either stage
    // fails the test.
    rt::Node* panel = LoadPanel(canvas);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(panel, nullptr);
    Frame();

    rt::Node* start = panel->Find("Dynamic/StartGame");
    ASSERT_NE(start, nullptr);
    auto* button = start->GetComponent<rt::Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    // The listener holds a reference to clicks and stays attached, so the counter must outlive the
    // second tap further down.
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_EQ(scene->System<rt::EventSystem>().Tap(*start), "");
    EXPECT_EQ(clicks, 1);

    auto* label = start->Find("Text")->GetComponent<rt::Text>();
    EXPECT_EQ(label->text, "Start");
    EXPECT_TRUE(label->bold);
    EXPECT_FALSE(label->raycastTarget);
    auto* gain = panel->Find("Dynamic/Life_Property_Add")->GetComponent<rt::Text>();
    EXPECT_EQ(gain->alignment, rt::Text::Align::MiddleLeft);

    auto* hp = panel->Find("Dynamic/HP")->GetComponent<rt::Slider>();
    EXPECT_FLOAT_EQ(hp->Value(), 0.75f);
    auto* fill = panel->Find("Dynamic/HP/Fill Area/Fill")->GetComponent<rt::RectTransform>();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f);
    // The trailing bar has its own amount, 0.9 against the slider's 0.75, so a mix-up between the
    // two bars would show.
    auto* trailing = panel->Find("Dynamic/HP/Fill Area/TweenFill")->GetComponent<rt::Image>();
    EXPECT_EQ(trailing->type, rt::Image::Type::Filled);
    EXPECT_FLOAT_EQ(trailing->fillAmount, 0.9f);

    auto* animator = panel->Find("Transition")->GetComponent<rt::Animator>();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("IsSelect", true);
    Frame();
    EXPECT_EQ(animator->CurrentState(), "Transition_start");

    // The transition overlay is a picture but no raycast target: the button stays reachable.
    EXPECT_EQ(scene->System<rt::EventSystem>().Tap(*start), "");
    // The count carries on from the first tap: 1 + 1 = 2.
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTemplateTest, BadWidgetPropertiesAreReportedAndDefaulted) {
    const std::string text = R"({ "name": "Bad", "components": [
        { "type": "RectTransform", "anchor": "middle" },
        { "type": "Image", "imageType": "tiled", "fillAmount": "full" } ] })";
    auto bad = rt::Template::FromText(text, "Bad.prefab.json");
    ASSERT_NE(bad, nullptr);
    ::testing::internal::CaptureStderr();
    // Capturing starts after FromText has returned, so the messages checked below must come from
    // instantiation.
    rt::Node* node = bad->Instantiate(*scene, MakeCanvas());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Bad.prefab.json: /components/0/anchor: expected"), std::string::npos) << err;
    EXPECT_NE(err.find("Bad.prefab.json: /components/1/imageType: expected"), std::string::npos) << err;
    EXPECT_NE(err.find("Bad.prefab.json: /components/1/fillAmount: expected a number"), std::string::npos) << err;
    // A bad value costs the widget that property alone: the node and its Image still exist.
    EXPECT_EQ(node->GetComponent<rt::Image>()->type, rt::Image::Type::Simple);
    EXPECT_FLOAT_EQ(node->GetComponent<rt::Image>()->fillAmount, 1.0f);
}

} // namespace
