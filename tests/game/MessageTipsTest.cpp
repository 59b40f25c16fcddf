/*
 * Drives the popup screen as the game does: values are stored in PlayerDataManager, a message is
 * sent on the bus, and the window for that message fills its widgets from the stored values. The
 * tests read the widgets back by node path and press the OK buttons. Opening and closing are
 * animated, so steps of the scene stand between an action and its final state. A spy on the
 * confirmation message records which windows report back when they close.
 */
#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UILayerManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessageTipsView.h"
#include "runtime/core/Node.h"
#include "runtime/io/Resources.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <string>

namespace {

// Counts PlayerHasConfirmedTheFragment.
struct ConfirmSpy {
    int count = 0;
    void On() { ++count; }
};

// The real popup screen, opened as start-up opens it, on the built assets.
class MessageTips : public SceneFixture {
protected:
    // The canvas and its layers are built by hand in place of the UI template, and they must exist
    // before the panel is opened. The spy is registered last, so it counts only what happens after
    // the screen is up.
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        rt::Node* canvas = scene->CreateNode("UIRoot")->CreateChild("UICanvas");
        // One child for each layer, named as UILayerName names it and in the order of the enum
        // values.
        for (int i = 0; i < kUILayerCount; ++i) {
            canvas->CreateChild(UILayerName(static_cast<UILayer>(i)));
        }
        UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
        tips = dynamic_cast<UIMessageTipsView*>(UIManager::Initial()->Find(UIPanel::UIMessageTips));
        ASSERT_NE(tips, nullptr);
        Step();   // the screen becomes active: fixed texts and handlers
        MessageManage::Initial()->Logon(MessageEnum::PlayerHasConfirmedTheFragment, &spy, &ConfirmSpy::On);
    }

    rt::Node* At(const std::string& path) const { return tips->GetNode()->Find(path); }
    // True only if the node exists and all its parents are active too. A mistyped path therefore
    // reads as hidden, which could let an EXPECT_FALSE pass for the wrong reason.
    bool Shown(const std::string& path) const {
        rt::Node* node = At(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    // A missing node or text component gives a marker holding the path, so the comparison fails
    // with a useful message instead of a crash.
    std::string TextAt(const std::string& path) const {
        rt::Node* node = At(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    std::string SpriteAt(const std::string& path) const {
        rt::Node* node = At(path);
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : "<no sprite>";
    }
    // The ASSERT leaves only this helper, not the calling test, but the failure is still recorded
    // and the null button is not pressed.
    void TapOk(const std::string& window) {
        rt::Node* ok = At(window + "/Btn_OK");
        ASSERT_NE(ok, nullptr) << window;
        ok->GetComponent<rt::Button>()->Click();
    }
    void Send(MessageEnum message) { MessageManage::Initial()->Send(message); }

    UIMessageTipsView* tips = nullptr;
    ConfirmSpy spy;
};

// The first send comes before any text has been stored, so it shows the built-in purchase text.
// The order of the two halves matters, since storing a text replaces that default.
TEST_F(MessageTips, TextTipShowsTheStoredTextOrThePurchaseTextWhenNoneWasStored) {
    Send(MessageEnum::NormalTipMessage);
    EXPECT_TRUE(Shown("GetNormalTips"));
    EXPECT_TRUE(Shown("RewardPanel"));
    EXPECT_EQ(TextAt("GetNormalTips/RewarBG/Discript_Text"), "Purchase Succeed !");
    EXPECT_EQ(TextAt("GetNormalTips/Btn_OK/Text"), "OK");

    PlayerDataManager::Initial()->MessageSendText("Please waiting for next Version");
    Send(MessageEnum::NormalTipMessage);
    EXPECT_EQ(TextAt("GetNormalTips/RewarBG/Discript_Text"), "Please waiting for next Version");
}

// The picture kind picks the icon: kind 1 gives the coin and kind 2 the material. The amount is
// shown as plain digits, so 3000 reads "3000".
TEST_F(MessageTips, CoinOrMaterialRewardShowsItsIconAndAmount) {
    struct Case {
        int value;
        uint8_t imageType;
        const char* icon;
    };
    const Case cases[] = {{3000, 1, "coin_36"}, {150, 2, "icon_material_36"}};
    const std::string hint = "GetCoinOrMat/RewarBG/VictoryHint/Hint_2/";
    for (const Case& c : cases) {
        PlayerDataManager::Initial()->MessageSendDataGoldMat(c.value, c.imageType);
        Send(MessageEnum::CoinOrMatTipMessage);
        EXPECT_TRUE(Shown("GetCoinOrMat"));
        EXPECT_EQ(SpriteAt(hint + "MoneyIcon"), c.icon) << c.value;
        EXPECT_EQ(TextAt(hint + "AwardMoney"), std::to_string(c.value));
        EXPECT_EQ(TextAt("GetCoinOrMat/RewarBG/Discript_Text"), "Get Reward!");
    }
    // An unknown picture kind leaves the last icon.
    PlayerDataManager::Initial()->MessageSendDataGoldMat(7, 9);
    Send(MessageEnum::CoinOrMatTipMessage);
    EXPECT_EQ(SpriteAt(hint + "MoneyIcon"), "icon_material_36");
    EXPECT_EQ(TextAt(hint + "AwardMoney"), "7");
}

// The confirmation has to come exactly once and only after the closing animation. Windows that
// give plain notices or rewards must close without sending it.
TEST_F(MessageTips, OnlyTheFragmentAndUnlockNoticesConfirmWhenClosed) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->MessageSendDataGoldMat(100, 1);
    player->MessageSendDobbleRewardData(500, 20);
    struct Case {
        MessageEnum message;
        const char* window;
        int confirms;
    };
    const Case cases[] = {
        {MessageEnum::NormalTipMessage, "GetNormalTips", 0},
        {MessageEnum::CoinOrMatTipMessage, "GetCoinOrMat", 0},
        {MessageEnum::CoinAndMatTipMessage, "GetTwoTypeOfMoney", 0},
        {MessageEnum::FragmentTipMessage, "GetFragmentCar", 1},
        {MessageEnum::FragmentWeaponTipMessage, "GetFragmentWeapon", 1},
        {MessageEnum::FoundNewCar, "FoundNewCar", 1},
    };
    for (const Case& c : cases) {
        // The spy is shared by all the rows, so its count restarts here and the row's expected
        // number stands alone.
        spy.count = 0;
        player->MessageGetFragmentWeaponData(10006, 6);
        Send(c.message);
        Step(30);   // the opening animation ends
        ASSERT_TRUE(Shown(c.window)) << c.window;
        TapOk(c.window);
        // The window is still closing, so a press that was not ignored could start a second close
        // and raise the count to 2.
        TapOk(c.window);   // a second press while it closes changes nothing
        EXPECT_EQ(spy.count, 0) << c.window << ": sent before the closing animation ended";
        // Twenty steps are enough for the closing animation, after which the window and the dim
        // background must both be gone and any confirmation sent.
        Step(20);
        EXPECT_EQ(spy.count, c.confirms) << c.window;
        EXPECT_FALSE(Shown(c.window)) << c.window;
        EXPECT_FALSE(Shown("RewardPanel")) << c.window;
    }
}

// Each message is sent while the earlier windows are still open, which works because every window
// has its own node and the checks look at one window at a time.
TEST_F(MessageTips, WindowsFillTheirWidgetsFromTheirSlots) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->MessageSendDobbleRewardData(1200, 35);
    Send(MessageEnum::CoinAndMatTipMessage);
    EXPECT_EQ(TextAt("GetTwoTypeOfMoney/RewarBG/VictoryHint/Hint_2/AwardMoney"), "1200");
    EXPECT_EQ(TextAt("GetTwoTypeOfMoney/RewarBG/VictoryHint/Hint_2/AwardMat"), "35");

    // The fragment notice hides the dim background and carries its fixed texts.
    Send(MessageEnum::FragmentTipMessage);
    EXPECT_FALSE(Shown("RewardPanel"));
    EXPECT_EQ(TextAt("GetFragmentCar/RewarBG/Hint1/Get_Text"), "Get");
    EXPECT_EQ(TextAt("GetFragmentCar/RewarBG/Hint1/Fragments_Text"), "Fragments X1");
    EXPECT_EQ(TextAt("GetFragmentCar/RewarBG/Hint2/Get_Text"), "Collect 3 Fragments to unlock");

    // The second argument chooses the half of the window: 7 shows the weapon picture and 6 the car
    // picture. The sprite name follows the id, plain for weapon 60001 and with the icon_car_
    // prefix for car 10006.
    player->MessageGetFragmentWeaponData(60001, 7);
    Send(MessageEnum::FragmentWeaponTipMessage);
    EXPECT_TRUE(Shown("GetFragmentWeapon/RewarBG/WeaponRewarObj"));
    EXPECT_FALSE(Shown("GetFragmentWeapon/RewarBG/CarRewarObj"));
    EXPECT_EQ(SpriteAt("GetFragmentWeapon/RewarBG/WeaponRewarObj/ShowWeapon"), "60001");

    player->MessageGetFragmentWeaponData(10006, 6);
    // The same window is filled again without being closed, so it must hide the weapon half as
    // well as show the car half.
    Send(MessageEnum::FragmentWeaponTipMessage);
    EXPECT_FALSE(Shown("GetFragmentWeapon/RewarBG/WeaponRewarObj"));
    EXPECT_TRUE(Shown("GetFragmentWeapon/RewarBG/CarRewarObj"));
    EXPECT_EQ(SpriteAt("GetFragmentWeapon/RewarBG/CarRewarObj/ShowWeapon"), "icon_car_10006");

    player->MessageSendFragMentData("10009");
    Send(MessageEnum::FoundNewCar);
    EXPECT_TRUE(Shown("RewardPanel"));
    EXPECT_EQ(SpriteAt("FoundNewCar/RewarBG/CarShow"), "icon_car_10009");
}

// Three windows are opened without closing any. Opening the panel again resets only part of the
// screen, so the text window stays up while the dim background behind it goes.
TEST_F(MessageTips, ReopeningTheScreenHidesTheCoinAndBuffWindowsAndTheDimOnly) {
    PlayerDataManager::Initial()->MessageSendDataGoldMat(10, 1);
    Send(MessageEnum::CoinOrMatTipMessage);
    Send(MessageEnum::CarWeaponBuffTipMessage);
    Send(MessageEnum::NormalTipMessage);
    EXPECT_TRUE(Shown("GetWeaponCarBuff"));

    UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
    EXPECT_FALSE(Shown("GetCoinOrMat"));
    EXPECT_FALSE(Shown("GetWeaponCarBuff"));
    EXPECT_FALSE(Shown("RewardPanel"));
    EXPECT_TRUE(Shown("GetNormalTips"));
}

// The animation is checked at its start, at its peak and at rest. The scale goes from 0.5 through
// about 1.1 to 1, and the alpha from 0 to 1.
TEST_F(MessageTips, OpeningPopsTheWindowUpFromHalfSizeAndTransparent) {
    Send(MessageEnum::NormalTipMessage);
    rt::Node* window = At("GetNormalTips");
    EXPECT_FLOAT_EQ(window->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(window->GetComponent<rt::CanvasGroup>()->alpha, 0.0f);
    Step(12);   // 0.2 s: at the overshoot
    EXPECT_NEAR(window->LocalScale().x, 1.1f, 0.02f);
    // With the 12 steps before, this makes 26, by which time the scale has settled from its
    // overshoot.
    Step(14);
    EXPECT_FLOAT_EQ(window->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(window->GetComponent<rt::CanvasGroup>()->alpha, 1.0f);

    // Reopened while it closes, it stays up: the pop-up replaces the closing animation.
    TapOk("GetNormalTips");
    // Five steps are fewer than the close needs, so the next message arrives while the window is
    // still on its way out.
    Step(5);
    Send(MessageEnum::NormalTipMessage);
    // Long enough for the interrupted close to have hidden the window, had it still been running
    // beside the new pop-up.
    Step(30);
    EXPECT_TRUE(Shown("GetNormalTips"));
    EXPECT_TRUE(Shown("RewardPanel"));
    EXPECT_FLOAT_EQ(window->LocalScale().x, 1.0f);
}

} // namespace
