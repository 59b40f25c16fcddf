// The hub bar on the built assets: the real template and popup screen, the side screens stood in
// by empty screens that count their opening.

#include "UIHomeFixture.h"

#include "game/save/InterestEnum.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UIDisPlayView.h"
#include "game/ui/UIMessageTipsView.h"
#include "runtime/anim/Animator.h"

#include <string>
#include <vector>

namespace {

using hometest::HomeStandInScreen;

// The paths are looked up from the hub's own node. The button, its text and the red dot are
// separate nodes, so a test reads text or an image at the node that carries it.
constexpr const char* kInterest = "Dynamic/Left/Interest/Interest_btn";
constexpr const char* kInterestText = "Dynamic/Left/Interest/Interest_btn/InterestText";
constexpr const char* kRecharge = "Dynamic/Right/Money/Btn_Recharge";
constexpr const char* kMoneyText = "Dynamic/Right/Money/MoneyInterface/MoneyText";
constexpr const char* kTask = "Dynamic/Left/Task/NoobMiss";
constexpr const char* kRedDot = "Dynamic/Left/Task/NoobMiss/redDot";
constexpr const char* kShop = "Dynamic/Right/Shop/shop_Btn";
constexpr const char* kMystery = "Dynamic/Right/MysteryShop/MysteryShop_btn";
constexpr const char* kBossWorld = "Dynamic/Left/BossWorld/BossWorld_Btn";
constexpr const char* kPlus = "Dynamic/Left/Plus/Btn_Plus";
// Each entry is a node with a Button component of its own. That is why the task entry is the
// Noob_btn child and not kTask, which is the node that slides.
const std::vector<std::string> kSevenButtons = {kRecharge, kPlus, "Dynamic/Left/Task/NoobMiss/Noob_btn", kShop,
                                                kMystery, kInterest, kBossWorld};
// The feature buttons and where the garage sends them.
struct Moved {
    const char* path;
    rt::Vec3 rest;
    rt::Vec3 out;
};
// The garage test compares these positions exactly, first with out and then with rest, so an entry
// must name the node that is moved and not a parent or child of it.
const std::vector<Moved> kMoved = {
    {kTask, UIDisPlayView::TaskRest, UIDisPlayView::TaskOut},
    {kShop, UIDisPlayView::ShopRest, UIDisPlayView::RightOut},
    {kInterest, UIDisPlayView::InterestRest, UIDisPlayView::LeftOut},
    {kMystery, UIDisPlayView::MysteryShopRest, UIDisPlayView::RightOut},
    {kBossWorld, UIDisPlayView::BossWorldRest, UIDisPlayView::RightOut},
};

// Records the order in which messages arrive.
struct Order {
    // Arrival order with repeats kept, so comparing it with an expected list also fails when a
    // listened-to message comes twice.
    std::vector<MessageEnum> seen;
    // The handler takes no argument and so could not tell which message called it. Making the
    // message a template parameter gives each one its own member function, and that function
    // records its own value.
    template <MessageEnum M>
    void On() { seen.push_back(M); }
};

class HubDisplay : public hometest::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        UIManager* ui = UIManager::Initial();
        for (UIPanel panel : {UIPanel::UISetting, UIPanel::UINoobMission, UIPanel::UIMysteryShop, UIPanel::UIWorldBoss,
                              UIPanel::UIActivityError, UIPanel::UINewStage, UIPanel::UICombat}) {
            const std::string name = UIPanelName(panel);
            ui->m_Cache[panel] = rt::Template::FromText(
                R"({"name": ")" + name + R"(", "components": [{"type": "HomeStandInScreen", "LayerType": "Normal"}]})",
                name);
        }
        ui->UIOpenPanel(UIPanel::UIMessageTips);
        // The stage map is opened here once, so its open count starts at 1 in each test and
        // Frozen() has a screen to look at.
        ui->UIOpenPanel(UIPanel::UINewStage);
        // Stage 1 is the common starting point: the bonus round button is shown below stage 6, and
        // no task is ready yet. Tests that need another stage set it themselves.
        Player()->data.gate.stage = 1;
    }

    // Player data that should show on the first frame must be set before this call, because it
    // runs one step after opening. The HubAt family uses the hub pointer without a check, so this
    // comes first in a test that uses them.
    UIDisPlayView* OpenHub() {
        UIManager::Initial()->UIOpenPanel(UIPanel::UIDisPlay);
        hub = dynamic_cast<UIDisPlayView*>(UIManager::Initial()->Find(UIPanel::UIDisPlay));
        Step();
        return hub;
    }

    static PlayerDataManager* Player() { return PlayerDataManager::Initial(); }
    static void Send(MessageEnum message) { MessageManage::Initial()->Send(message); }
    static int Opened(UIPanel panel) {
        auto* screen = dynamic_cast<HomeStandInScreen*>(UIManager::Initial()->Find(panel));
        return screen != nullptr ? screen->shows : 0;
    }
    // Frozen means the screen still exists but its own node is switched off. A panel that is not
    // found counts as not frozen.
    static bool Frozen(UIPanel panel) {
        UIBase* screen = UIManager::Initial()->Find(panel);
        return screen != nullptr && !screen->GetNode()->ActiveSelf();
    }

    rt::Node* HubAt(const std::string& path) const { return hub->GetNode()->Find(path); }
    // Looks at the whole parent chain, so a button under a hidden parent counts as hidden even if
    // its own flag is on.
    bool HubShown(const std::string& path) const {
        rt::Node* node = HubAt(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    // A missing node or component gives a marker holding the path instead of a crash, so the
    // failed comparison itself tells which path was wrong.
    std::string HubText(const std::string& path) const {
        rt::Node* node = HubAt(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    std::string HubSprite(const std::string& path) const {
        rt::Node* node = HubAt(path);
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : "<no sprite>";
    }
    // Clicks the Button component directly, with no touch position involved. The assertion leaves
    // only this helper when it fails; the calling test goes on.
    void HubPress(const std::string& path) {
        rt::Node* node = HubAt(path);
        rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // The popup screen's text window and its text.
    std::string TipOnScreen() const {
        UIBase* tips = UIManager::Initial()->Find(UIPanel::UIMessageTips);
        rt::Node* window = tips != nullptr ? tips->GetNode()->Find("GetNormalTips") : nullptr;
        if (window == nullptr || !window->ActiveInHierarchy()) return "";
        rt::Node* text = window->Find("RewarBG/Discript_Text");
        return text != nullptr ? text->GetComponent<rt::Text>()->text : "<no text>";
    }
    // Needs the popup screen to be open already. The half second after the click lets the closing
    // run its course before the caller looks at the screen again.
    void CloseTip() {
        UIBase* tips = UIManager::Initial()->Find(UIPanel::UIMessageTips);
        tips->GetNode()->Find("GetNormalTips/Btn_OK")->GetComponent<rt::Button>()->Click();
        Seconds(0.5f);
    }

    UIDisPlayView* hub = nullptr;
};

TEST(HubDisplayText, CountdownsReadMinutesAndSecondsInRedAndBeginInWhiteWhenDone) {
    struct Case {
        int second;
        const char* text;
    };
    // 65 is 1 * 60 + 5 and reads 01:05. 3700 is one hour, one minute and 40 seconds and reads
    // 01:40, so the minutes are those within the hour and the hour is dropped. Zero and below both
    // read Begin.
    for (const Case& c : {Case{65, "<color=#ff3600>01:05</color>"}, Case{3700, "<color=#ff3600>01:40</color>"},
                          Case{59, "<color=#ff3600>00:59</color>"}, Case{0, "<color=#ffffff>Begin</color>"},
                          Case{-4, "<color=#ffffff>Begin</color>"}}) {
        EXPECT_EQ(UIDisPlayView::CountdownText(c.second), c.text) << c.second;
    }
}

TEST_F(HubDisplay, TheBonusRoundButtonFollowsTheStageTheKindAndTheCoolDown) {
    // Set before the hub opens, so the step inside OpenHub() already writes 01:05.
    Player()->SetResidueTime(65);
    OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(HubShown(kInterest));
    EXPECT_EQ(HubSprite(kInterest), "btn_Goldmine");
    EXPECT_EQ(HubText(kInterestText), "<color=#ff3600>01:05</color>");
    Player()->SetResidueTime(0);
    // The countdown text is brought up to date by a step; changing the time alone is not enough
    // for the check below.
    Step();
    EXPECT_EQ(HubText(kInterestText), "<color=#ffffff>Begin</color>");

    Player()->interestData.interest = static_cast<int>(InterestEnum::Strengthen);
    // The kind is changed in the player data only, and showing the hub again is what picks the
    // matching sprite.
    hub->Show();
    EXPECT_EQ(HubSprite(kInterest), "btn_Goldmine_materials");

    // From stage 6 on: never shown, not even when the task screen closes, and its text stands.
    Player()->data.gate.stage = 6;
    hub->Show();
    EXPECT_FALSE(HubShown(kInterest));
    // A marker text makes any later write visible. With 65 seconds set and a step run, a button
    // still being updated would read 01:05 instead.
    HubAt(kInterestText)->GetComponent<rt::Text>()->SetText("untouched");
    Player()->SetResidueTime(65);
    Step();
    // Closing the task screen brings the other buttons back, so this pair checks that the bonus
    // round button is not brought back along with them.
    hub->OnClickNoobMission();
    Send(MessageEnum::CloseNoobMissionView);
    Step();
    EXPECT_FALSE(HubShown(kInterest));
    EXPECT_EQ(HubText(kInterestText), "untouched");
}

TEST_F(HubDisplay, TheMoneyPlusPaysAThousandTimesTheFoldForAWatchedVideoUpToFiveADay) {
    StartAds();
    // Starting from zero makes the balance after the ad equal to the payout, which the checks
    // below rely on.
    SetMoney(0);
    OpenHub();
    EXPECT_EQ(HubText(kMoneyText), "0");

    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);
    HubPress(kRecharge);
    WatchToTheEnd();
    EXPECT_EQ(Money(), 0) << "an ad closed early pays nothing";
    EXPECT_EQ(Player()->GetRollTimes().rollCoins, 0);

    ads->SetNextOutcome(rt::AdOutcome::Watched);
    HubPress(kRecharge);
    WatchToTheEnd();
    // The fold is drawn, so the exact sum is not known here. What can be checked is that it is a
    // whole multiple of CoinsPerFold from 1 to 10 times; a fold of 3 pays 3 * CoinsPerFold.
    const int paid = Money();
    EXPECT_EQ(paid % UIDisPlayView::CoinsPerFold, 0) << paid;
    EXPECT_GE(paid, 1 * UIDisPlayView::CoinsPerFold);
    EXPECT_LE(paid, 10 * UIDisPlayView::CoinsPerFold);
    EXPECT_EQ(Player()->GetRollTimes().rollCoins, 1);
    EXPECT_EQ(HubText(kMoneyText), Player()->GetMoney(CurrencyType::Money));
    ASSERT_NE(Player()->MessageGetDataGoldMat(), nullptr);
    // The message data must carry the sum actually paid, not the fold.
    EXPECT_EQ(Player()->MessageGetDataGoldMat()->value, paid);
    EXPECT_EQ(Sent("home_plus_coin"), 1);
    EXPECT_EQ(Sent("equipment_plus_coin"), 0);

    // In the garage the same button reports the garage's event.
    Send(MessageEnum::AddMoneySwitch);
    ads->SetNextOutcome(rt::AdOutcome::Watched);
    HubPress(kRecharge);
    WatchToTheEnd();
    EXPECT_EQ(Sent("equipment_plus_coin"), 1);
    // Event counts add up over the test, so a 1 here means that the garage press did not report
    // the home event a second time.
    EXPECT_EQ(Sent("home_plus_coin"), 1);

    // The count is shared with the shop's draw: at five no ad is asked for.
    Player()->data.rollingData.rollCoins = UIDisPlayView::RollLimit;
    const int before = Money();
    HubPress(kRecharge);
    // Checked before any time runs, while an ad that had been asked for would still be showing.
    // Running the time out afterwards proves that no late payment arrives either.
    EXPECT_EQ(ads->Showing(), nullptr);
    EXPECT_EQ(TipOnScreen(), "See you tomorrow");
    WatchToTheEnd();
    EXPECT_EQ(Money(), before);
}

TEST_F(HubDisplay, ShopOpenedFromTheMysteryShopKeepsTheButtonsHiddenUntilTheMysteryShopCloses) {
    OpenHub();
    ASSERT_TRUE(HubShown(kMystery)) << "a first run has goods";
    HubPress(kMystery);
    EXPECT_EQ(Opened(UIPanel::UIMysteryShop), 1);
    EXPECT_TRUE(Frozen(UIPanel::UINewStage));
    for (const char* path : {kTask, kShop, kPlus, kInterest, kMystery}) EXPECT_FALSE(HubShown(path)) << path;

    // Opened through the manager because the hub's own shop button is hidden at this point. The
    // close message that follows must not bring the buttons or the map back while the mystery shop
    // is still up.
    UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
    Send(MessageEnum::CloseShopping);
    EXPECT_FALSE(HubShown(kShop));
    EXPECT_TRUE(Frozen(UIPanel::UINewStage));

    Send(MessageEnum::CloseMysteryShop);
    for (const char* path : {kTask, kShop, kPlus, kInterest, kMystery}) EXPECT_TRUE(HubShown(path)) << path;
    EXPECT_FALSE(Frozen(UIPanel::UINewStage));
    // The flag has to be true again before the next part, in which closing the shop by itself
    // restores the buttons.
    EXPECT_TRUE(hub->isShop);

    // Now the shop on its own brings the buttons back when it closes.
    HubPress(kShop);
    EXPECT_FALSE(HubShown(kTask));
    Send(MessageEnum::CloseShopping);
    EXPECT_TRUE(HubShown(kTask));
}

TEST_F(HubDisplay, InTheGarageTheStageMapIsLeftAloneAndTheFeatureButtonsSlideOutAndBack) {
    OpenHub();
    Send(MessageEnum::EnterRefit);
    Send(MessageEnum::GetOnRef);
    // The buttons slide over time, so the half second has to pass before their positions can equal
    // the end points.
    Seconds(0.5f);
    for (const Moved& m : kMoved) {
        EXPECT_EQ(HubAt(m.path)->LocalPosition(), m.out) << m.path;
    }
    EXPECT_TRUE(HubShown(kRecharge)) << "the money bar stays in the garage";
    hub->OnClickShop();
    EXPECT_FALSE(Frozen(UIPanel::UINewStage)) << "the garage hid the map already";
    Send(MessageEnum::CloseShopping);
    // The one opening counted is the one made in SetUp().
    EXPECT_EQ(Opened(UIPanel::UINewStage), 1) << "not opened again from the garage";

    Send(MessageEnum::CloseRefit);
    Send(MessageEnum::GetOnRef);
    // No time is run after the two messages, so the buttons must already stand at rest when they
    // return.
    for (const Moved& m : kMoved) {
        EXPECT_EQ(HubAt(m.path)->LocalPosition(), m.rest) << m.path;
    }
}

TEST_F(HubDisplay, TheRedDotTipShowsEachTimeAWeaponIsAddedWhileAnUnseenTaskIsReady) {
    OpenHub();
    EXPECT_FALSE(HubShown(kRedDot));
    Send(MessageEnum::AddWeapon);
    EXPECT_FALSE(HubShown(kRedDot)) << "no task is ready";
    EXPECT_EQ(TipOnScreen(), "");

    Player()->data.gate.stage = 4;   // the stage task is done
    // Two rounds show that the reminder is repeated for each added weapon. The tip is closed in
    // between, otherwise the second round could read the text left by the first.
    for (int i = 0; i < 2; ++i) {
        Send(MessageEnum::AddWeapon);
        EXPECT_TRUE(HubShown(kRedDot)) << i;
        EXPECT_EQ(TipOnScreen(), UIDisPlayView::CheckYourTask) << i;
        CloseTip();
    }

    // A text tip already up is not replaced by the reminder.
    Player()->MessageSendText("Please waiting for next Version");
    Send(MessageEnum::NormalTipMessage);
    Send(MessageEnum::AddCar);
    EXPECT_EQ(TipOnScreen(), "Please waiting for next Version");
    CloseTip();

    // The task screen marks the tasks seen and takes the dot away for good.
    HubPress("Dynamic/Left/Task/NoobMiss/Noob_btn");
    EXPECT_EQ(Opened(UIPanel::UINoobMission), 1);
    EXPECT_EQ(Sent("task"), 1);
    EXPECT_FALSE(HubShown(kRedDot));
    Send(MessageEnum::CloseNoobMissionView);
    // The stage is still 4, so the same message that raised the dot above now leaves it hidden
    // only because the task has been seen.
    Send(MessageEnum::AddWeapon);
    EXPECT_FALSE(HubShown(kRedDot));
    EXPECT_EQ(TipOnScreen(), "");
}

TEST_F(HubDisplay, TheBonusRoundStartsWithItsMessagesInOrderBehindTheTransitionOrRefusesWhileCooling) {
    Order order;
    const std::vector<MessageEnum> expected = {MessageEnum::CancelInteractable, MessageEnum::BossChallenge,
                                               MessageEnum::ChangePos, MessageEnum::UIStageMoveOut,
                                               MessageEnum::EnterRefit, MessageEnum::BGMove,
                                               MessageEnum::CreateActivity, MessageEnum::CreatePlayer,
                                               MessageEnum::SetColor};
    MessageManage* bus = MessageManage::Initial();
    // The listeners are registered before the hub opens, so the empty list checked after the
    // refused press covers the opening as well.
    bus->Logon(MessageEnum::CancelInteractable, &order, &Order::On<MessageEnum::CancelInteractable>);
    bus->Logon(MessageEnum::BossChallenge, &order, &Order::On<MessageEnum::BossChallenge>);
    bus->Logon(MessageEnum::ChangePos, &order, &Order::On<MessageEnum::ChangePos>);
    bus->Logon(MessageEnum::UIStageMoveOut, &order, &Order::On<MessageEnum::UIStageMoveOut>);
    bus->Logon(MessageEnum::EnterRefit, &order, &Order::On<MessageEnum::EnterRefit>);
    bus->Logon(MessageEnum::BGMove, &order, &Order::On<MessageEnum::BGMove>);
    bus->Logon(MessageEnum::CreateActivity, &order, &Order::On<MessageEnum::CreateActivity>);
    bus->Logon(MessageEnum::CreatePlayer, &order, &Order::On<MessageEnum::CreatePlayer>);
    bus->Logon(MessageEnum::SetColor, &order, &Order::On<MessageEnum::SetColor>);

    Player()->SetResidueTime(30);
    OpenHub();
    HubPress(kInterest);
    EXPECT_EQ(Opened(UIPanel::UIActivityError), 1);
    EXPECT_TRUE(order.seen.empty());
    EXPECT_FALSE(HubShown("Transition"));

    Player()->SetResidueTime(0);
    Send(MessageEnum::Activity);   // the message starts it as the button does
    // Compared without a step in between, so all nine messages must go out during the Send() call
    // itself, and in this order.
    EXPECT_EQ(order.seen, expected);
    // The refused press and the real start together leave a single event.
    EXPECT_EQ(Sent("activity_coin"), 1);
    for (const std::string& path : kSevenButtons) {
        EXPECT_FALSE(HubAt(path)->GetComponent<rt::Button>()->IsInteractable()) << path;
    }
    ASSERT_TRUE(HubShown("Transition"));
    rt::Animator* anim = HubAt("Transition")->GetComponent<rt::Animator>();
    EXPECT_EQ(anim->CurrentState(), "Transition_start");
    EXPECT_EQ(Opened(UIPanel::UICombat), 0) << "the fight opens behind the closed transition";

    Seconds(1.0f);
    // After one second the closing half has played, the fight is open and the animator is in its
    // opening half. The next second lets that half finish and the transition node is hidden.
    EXPECT_EQ(Opened(UIPanel::UICombat), 1);
    EXPECT_EQ(anim->CurrentState(), "Transition_end");
    EXPECT_EQ(HubAt("Dynamic")->LocalPosition(), UIDisPlayView::RaisedPos);
    Seconds(1.0f);
    EXPECT_FALSE(HubShown("Transition"));

    // Back home the bar returns in full and takes presses again.
    hub->Show();
    // originPos is a single height, so only y is compared.
    EXPECT_EQ(HubAt("Dynamic")->LocalPosition().y, hub->originPos);
    for (const std::string& path : kSevenButtons) {
        EXPECT_TRUE(HubAt(path)->GetComponent<rt::Button>()->IsInteractable()) << path;
    }
    // The listener is a local of this test, while the bus is reached through Initial() and shared.
    // Each Remove() repeats the message, object and member function of its Logon().
    bus->Remove(MessageEnum::CancelInteractable, &order, &Order::On<MessageEnum::CancelInteractable>);
    bus->Remove(MessageEnum::BossChallenge, &order, &Order::On<MessageEnum::BossChallenge>);
    bus->Remove(MessageEnum::ChangePos, &order, &Order::On<MessageEnum::ChangePos>);
    bus->Remove(MessageEnum::UIStageMoveOut, &order, &Order::On<MessageEnum::UIStageMoveOut>);
    bus->Remove(MessageEnum::EnterRefit, &order, &Order::On<MessageEnum::EnterRefit>);
    bus->Remove(MessageEnum::BGMove, &order, &Order::On<MessageEnum::BGMove>);
    bus->Remove(MessageEnum::CreateActivity, &order, &Order::On<MessageEnum::CreateActivity>);
    bus->Remove(MessageEnum::CreatePlayer, &order, &Order::On<MessageEnum::CreatePlayer>);
    bus->Remove(MessageEnum::SetColor, &order, &Order::On<MessageEnum::SetColor>);
}

TEST_F(HubDisplay, TheWorldBossButtonShowsOnlyWhileTheEventRuns) {
    struct Case {
        bool open;
        bool ended;
        bool shown;
    };
    OpenHub();
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        Player()->worldBoss.isOpenBoss = c.open;
        Player()->worldBoss.isEndBoss = c.ended;
        hub->Show();
        // A failure prints the two flags as digits, so 10 means open and not ended.
        EXPECT_EQ(HubShown(kBossWorld), c.shown) << c.open << c.ended;
    }
    Player()->worldBoss.isOpenBoss = true;
    Player()->worldBoss.isEndBoss = false;
    // 125 is 2 * 60 + 5 and reads 02:05 once the step has refreshed the text.
    Player()->worldBoss.cd = 125;
    hub->Show();
    Step();
    EXPECT_EQ(HubText("Dynamic/Left/BossWorld/BossWorld_Btn/BossWorldText"), "<color=#ff3600>02:05</color>");
    HubPress(kBossWorld);
    EXPECT_EQ(Opened(UIPanel::UIWorldBoss), 1);
    HubPress(kPlus);
    EXPECT_EQ(Opened(UIPanel::UISetting), 1);
}

} // namespace
