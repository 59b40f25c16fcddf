/*
 * Opens, freezes and closes panels through the UI manager and checks which screen object is alive,
 * how often it was set up and shown, and which layer node holds it. The fixture builds a canvas
 * with one child per layer before it asks for the manager, and Screen() turns a lookup into the
 * counting type. A panel moves from open to frozen, which keeps the object, or to closed, which
 * drops it but keeps its loaded template.
 */
#include "SceneFixture.h"

#include "game/app/ResourcesManager.h"
#include "game/ui/UILayerManager.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Resources.h"

#include <nlohmann/json.hpp>

// A screen that counts the manager's calls.
class CountingScreen : public UIBase {
public:
    int inits = 0;
    int shows = 0;
    int state = 0;
    void Init() override { ++inits; }
    void Show() override {
        UIBase::Show();
        ++shows;
    }
};
// Registration lets a fixture template create this type by name; without it Screen() would have
// nothing to find after an open.
RT_REGISTER_COMPONENT(CountingScreen);

namespace {

class Screens : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/tests/fixtures");
        rt::Node* canvas = scene->CreateNode("UIRoot")->CreateChild("UICanvas");
        // Layers are created in enum order, so a layer's sibling index equals its enum value. The
        // drawing order test depends on this.
        for (int i = 0; i < kUILayerCount; ++i) {
            canvas->CreateChild(UILayerName(static_cast<UILayer>(i)));
        }
        ui = UIManager::Initial();
    }
    // Gives null both when the panel is not open and when its screen is of another type.
    CountingScreen* Screen(UIPanel panel) { return dynamic_cast<CountingScreen*>(ui->Find(panel)); }

    UIManager* ui = nullptr;
};

TEST_F(Screens, OpeningTwiceMakesOneScreenAndShowsTwice) {
    ui->UIOpenPanel(UIPanel::UIHome);
    CountingScreen* home = Screen(UIPanel::UIHome);
    ASSERT_NE(home, nullptr);
    ui->UIOpenPanel(UIPanel::UIHome);
    EXPECT_EQ(Screen(UIPanel::UIHome), home);
    EXPECT_EQ(home->inits, 1);
    EXPECT_EQ(home->shows, 2);
    EXPECT_EQ(home->GetNode()->Parent()->name, "Permanent");
}

TEST_F(Screens, FreezeThenOpenShowsTheSameObjectWithItsState) {
    ui->UIOpenPanel(UIPanel::UIHome);
    CountingScreen* home = Screen(UIPanel::UIHome);
    // An arbitrary mark: it survives only if the reopened screen is this very object, not a fresh
    // one whose state is 0.
    home->state = 7;
    ui->UIFreezePanel(UIPanel::UIHome);
    EXPECT_FALSE(home->GetNode()->ActiveSelf());
    EXPECT_EQ(ui->Describe()["UIHome"]["frozen"], true);
    ui->UIOpenPanel(UIPanel::UIHome);
    EXPECT_EQ(Screen(UIPanel::UIHome), home);
    EXPECT_EQ(home->state, 7);
    EXPECT_EQ(home->inits, 1);
    EXPECT_TRUE(home->GetNode()->ActiveSelf());
}

TEST_F(Screens, CloseThenOpenMakesANewScreenFromTheCachedTemplate) {
    ui->UIOpenPanel(UIPanel::UIHome);
    // A handle, not a raw pointer, because it is read after the screen has been destroyed. Closing
    // empties the lookup at once, while the object is checked for destruction after the next Step.
    rt::Handle<CountingScreen> first(Screen(UIPanel::UIHome));
    // Taken after the first open, so an equal count at the end proves that the reopening loaded
    // nothing.
    const int loads = rt::Resources::LoadCount();
    ui->UIClosePanel(UIPanel::UIHome);
    EXPECT_EQ(ui->Find(UIPanel::UIHome), nullptr);
    Step();
    EXPECT_FALSE(first);
    ui->UIOpenPanel(UIPanel::UIHome);
    CountingScreen* second = Screen(UIPanel::UIHome);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(rt::Resources::LoadCount(), loads);
}

TEST_F(Screens, PopupDrawsOverTopbarWhateverTheOrder) {
    // The popup is opened first on purpose: if opening order decided, the shop would land on top
    // of it.
    ui->UIOpenPanel(UIPanel::UIMessageTips);
    ui->UIOpenPanel(UIPanel::UIShopping);
    rt::Node* canvas = ui->M_Canvas();
    const int popup = Screen(UIPanel::UIMessageTips)->GetNode()->Parent()->SiblingIndex();
    const int topbar = Screen(UIPanel::UIShopping)->GetNode()->Parent()->SiblingIndex();
    EXPECT_EQ(canvas->GetChild(popup)->name, "Popup");
    EXPECT_EQ(canvas->GetChild(topbar)->name, "Topbar");
    EXPECT_GT(popup, topbar);  // later children of the canvas draw over earlier ones
}

TEST_F(Screens, MissingTemplateOrScreenComponentShowsNothing) {
    ui->UIOpenPanel(UIPanel::UIVictory);  // no template
    ui->UIOpenPanel(UIPanel::UIFail);     // template without a screen component
    Step();
    EXPECT_EQ(ui->Find(UIPanel::UIVictory), nullptr);
    EXPECT_EQ(ui->Find(UIPanel::UIFail), nullptr);
    EXPECT_EQ(UILayerManager::Initial()->m_Layer[UILayer::Topbar]->ChildCount(), 0);
    // Closing or freezing a panel that never opened must leave no entry behind.
    ui->UIClosePanel(UIPanel::UIVictory);
    ui->UIFreezePanel(UIPanel::UIVictory);
    EXPECT_TRUE(ui->Describe().empty());
}

} // namespace
