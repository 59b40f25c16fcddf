/*
 * Opens each popup window on the real start scene, renders it in software and samples one pixel to
 * prove that its panel was drawn. The texts and amounts are stored in PlayerDataManager first,
 * then a message on the bus makes the tips screen show the matching window. Each window is closed
 * through its own OK button before the next opens, so one screen serves all the cases.
 */
#include "runtime/UiTestScene.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UIManager.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/ui/Button.h"

#include <SDL_image.h>

#include <cstdlib>
#include <string>

namespace {

// The popup windows drawn on the start scene's canvas from the built assets. With
// ZORVIK_SHOTS=DIR set, every window is also written to DIR/tips_<window>.png for a look.
class MessageTipsDraw : public UiTestScene {
protected:
    // The root template has to be in the scene before the tips panel opens, since the panel is
    // drawn on the canvas it brings. The final frame lets the new screen start up.
    void SetUp() override {
        UiTestScene::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        auto root = ResourcesManager::Initial()->LoadRes<rt::Template>("UI", "UIRoot");
        ASSERT_TRUE(root);
        root->Instantiate(*scene);
        UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
        Frame();
    }

    // Does nothing unless the variable is set. The save result is not checked, so a folder that
    // cannot be written to does not fail the test.
    void Shot(SoftwareTarget& target, const std::string& name) {
        if (const char* dir = std::getenv("ZORVIK_SHOTS")) {
            IMG_SavePNG(target.surface, (std::string(dir) + "/tips_" + name + ".png").c_str());
        }
    }
};

TEST_F(MessageTipsDraw, EveryWindowDrawsItsPanelOverTheDimBackground) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    struct Case {
        MessageEnum message;
        const char* name;
        const char* window;
    };
    const Case cases[] = {
        {MessageEnum::NormalTipMessage, "normal", "GetNormalTips"},
        {MessageEnum::CoinOrMatTipMessage, "coin", "GetCoinOrMat"},
        {MessageEnum::CoinAndMatTipMessage, "two", "GetTwoTypeOfMoney"},
        {MessageEnum::FragmentTipMessage, "fragment", "GetFragmentCar"},
        {MessageEnum::FragmentWeaponTipMessage, "weapon", "GetFragmentWeapon"},
        {MessageEnum::FoundNewCar, "newcar", "FoundNewCar"},
    };
    // Fills the stored values that the windows read when their message arrives, so they must be
    // set before the loop sends anything.
    player->MessageSendText("Not enough coins to buy this car");
    player->MessageSendDataGoldMat(3000, 1);
    player->MessageSendDobbleRewardData(1250, 40);
    player->MessageGetFragmentWeaponData(60007, 7);
    SoftwareTarget target(540, 960);
    for (const Case& c : cases) {
        if (c.message == MessageEnum::FoundNewCar) {
            player->MessageSendFragMentData("10008");
        }
        UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);   // as the senders do
        MessageManage::Initial()->Send(c.message);
        // The pop-up starts small and transparent, so the picture is taken only after the
        // animation has had time to finish.
        Frame(30);
        target.Draw(*scene);
        Shot(target, c.name);
        // Inside the panel near its left edge: the panel's blue, not the scene behind.
        const SDL_Color panel = target.At(90, 480);
        // Blue must lead red by more than 40: with a red of 30, a blue of 70 fails and 71 passes.
        EXPECT_GT(panel.b, panel.r + 40) << c.name;
        rt::Node* tips = UIManager::Initial()->Find(UIPanel::UIMessageTips)->GetNode();
        tips->Find(std::string(c.window) + "/Btn_OK")->GetComponent<rt::Button>()->Click();
        // Gives the closing animation time to end, so that this window is not in the next picture.
        Frame(20);
    }
}

} // namespace
