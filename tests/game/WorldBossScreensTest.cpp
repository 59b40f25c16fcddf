// The world-boss event's four screens on the built assets: the event window's states and start,
// the defeat screen's video, and the boss's defeat paid once from the fight to the victory screen.

#include "ResultScreenFixture.h"

#include "game/app/MessageManage.h"
#include "game/data/PropertyType.h"
#include "game/ui/UICombatView.h"
#include "game/ui/UIWorldBossAwardView.h"
#include "game/ui/UIWorldBossView.h"
#include "game/ui/UIWorldFailView.h"
#include "game/ui/UIWorldVictoryView.h"
#include "runtime/core/Clock.h"
#include "runtime/io/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using resulttest::ResultScreenFixture;

// Paths below the root of the screen under test. Both buttons carry the caption "Begin", so a test
// can tell them apart by path but not by text.
constexpr const char* kBegin = "Reality/Dynamic/Begin_Btn";
constexpr const char* kVideo = "Reality/Dynamic/Refresh_Btn";
constexpr const char* kCoolDown = "Reality/Dynamic/CoolDown";

// Checks the static text helpers by themselves. They take plain numbers and return strings or
// shares, so no window is opened here.
TEST(WorldBossRules, HealthCoolDownAndAwardTexts) {
    struct Health {
        int hp, life;
        const char* text;
        float share;
    };
    // Health over full life, as text with two decimals and as a bar share: 750 of 2000 gives
    // 37.50% and 0.375. The last row has a full life of 0, which must give 0 and not a division by
    // zero.
    const Health cases[] = {{750, 2000, "37.50%", 0.375f}, {60000, 60000, "100.00%", 1.0f}, {1, 3, "33.33%", 1.0f / 3},
                            {0, 60000, "0.00%", 0.0f},      {500, 0, "0.00%", 0.0f}};
    for (const Health& c : cases) {
        EXPECT_EQ(UIWorldBossView::HealthPercent(c.hp, c.life), c.text) << c.hp << "/" << c.life;
        EXPECT_FLOAT_EQ(UIWorldBossView::HealthShare(c.hp, c.life), c.share) << c.hp << "/" << c.life;
    }
    // Seconds become minutes and seconds, padded to two digits: 250 is 4 * 60 + 10, so 04:10.
    EXPECT_EQ(UIWorldBossView::CoolDownText(250), "<color=#ff3600>Cool Down 04:10</color>");
    EXPECT_EQ(UIWorldBossView::CoolDownText(300), "<color=#ff3600>Cool Down 05:00</color>");

    // The coloured part is what the percentage adds to the base: 1000 at 150 percent adds 500. At
    // 100 percent the "+0" is still written.
    EXPECT_EQ(UIWorldVictoryView::AwardText(1, 1000, 150), "1000<color=#9b1613>+500</color>");
    EXPECT_EQ(UIWorldVictoryView::AwardText(1, 20000, 100), "20000<color=#9b1613>+0</color>");
    EXPECT_EQ(UIWorldVictoryView::AwardText(0, 300, 150), "300");   // material is never scaled

    // With a first argument of 1 the second one matters: 1 names the icon after the id, 4 gives
    // the coin icon. With 0 the material icon is returned and the id is ignored.
    EXPECT_EQ(UIWorldBossAwardView::PrizeIcon(1, 1, 60007), "60007");
    EXPECT_EQ(UIWorldBossAwardView::PrizeIcon(1, 4, 60007), "icon_coin_120");
    EXPECT_EQ(UIWorldBossAwardView::PrizeIcon(0, 5, 60007), "icon_material_120");
}

// Records the order in which messages arrive.
struct MessageLog {
    std::vector<MessageEnum> seen;
    // A handler gets no argument that says which message called it, so the message is a template
    // parameter and each one is registered with its own instance of On.
    template <MessageEnum M>
    void On() {
        seen.push_back(M);
    }
};

// Adds the boss event's state to the result screen fixture. Tests write to the same managers the
// screens read, so values such as health or award have to be set before the screen opens.
class WorldBossScreens : public ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        // Tests start with the event running; the table test below overwrites the flag for its
        // closed case.
        Boss().isOpenBoss = true;
    }
    static WorldBossData& Boss() { return PlayerDataManager::Initial()->worldBoss; }
    // Returns a pointer into the item table itself, so writing through it changes the row the game
    // uses. It is null when no row has the boss id, which is why the tests assert on it first.
    static WorldBoss* Row() {
        for (WorldBoss& row : ItemManager::Initial()->worldBoss) {
            if (row.bossId == UIWorldBossView::WorldBossId) return &row;
        }
        return nullptr;
    }
    // Gives -1 when the node or its image is missing. No test expects that share, so a wrong path
    // fails instead of passing as an empty bar.
    float FillUnder(const std::string& path) const {
        rt::Node* node = Under(path);
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr ? image->fillAmount : -1.0f;
    }
    // True as soon as the manager holds the panel, even if its node is inactive. ShownPanel below
    // also asks that the node is active in the hierarchy.
    bool Exists(UIPanel panel) const { return UIManager::Initial()->Find(panel) != nullptr; }
    bool ShownPanel(UIPanel panel) const {
        UIBase* s = UIManager::Initial()->Find(panel);
        return s != nullptr && s->GetNode()->ActiveInHierarchy();
    }
};

// Runs one window through the four states of the event. The begin and video buttons are never both
// expected: the video one belongs to a running cool-down, and neither shows before the event opens
// or after it ends.
TEST_F(WorldBossScreens, TheWindowOffersBeginOnlyWhileTheEventRunsAndNoCoolDownIsLeft) {
    struct Case {
        const char* name;
        bool open, over;
        int cd;
        bool begin, video;
        const char* coolDown;   // null: hidden
    };
    const Case cases[] = {
        {"ready", true, false, 0, true, false, nullptr},
        {"cooling", true, false, 250, false, true, "<color=#ff3600>Cool Down 04:10</color>"},
        {"not yet open", false, false, 0, false, false, nullptr},
        {"over", true, true, 0, false, false, nullptr},
    };
    for (const Case& c : cases) {
        Boss().isOpenBoss = c.open;
        Boss().isEndBoss = c.over;
        Boss().cd = c.cd;
        // Stamps the wait with the current time, so that no time has passed since it began and 250
        // still reads as 04:10.
        Boss().recordTime = rt::Clock::UtcNowUnix();
        Open<UIWorldBossView>(UIPanel::UIWorldBoss);
        EXPECT_EQ(ShownUnder(kBegin), c.begin) << c.name;
        EXPECT_EQ(ShownUnder(kVideo), c.video) << c.name;
        EXPECT_EQ(ShownUnder(kCoolDown), c.coolDown != nullptr) << c.name;
        if (c.coolDown != nullptr) {
            EXPECT_EQ(TextUnder(kCoolDown), c.coolDown) << c.name;
        }
        // The captions are read in every case, including those where the buttons are hidden.
        EXPECT_EQ(TextUnder("Reality/Dynamic/Begin_Btn/Text"), "Begin");
        EXPECT_EQ(TextUnder("Reality/Dynamic/Refresh_Btn/Text"), "Begin");
        EXPECT_EQ(TextUnder("Reality/Static/Name"), "Boss");
        // Close the window and let a frame pass before the next case opens the same panel, so that
        // it is built from the new state.
        UIManager::Initial()->UIClosePanel(UIPanel::UIWorldBoss);
        Step();
    }
}

// The bar and its text both come from the kept health, 750 of 2000.
TEST_F(WorldBossScreens, TheWindowShowsTheKeptHealthAndTheTimeLeft) {
    ASSERT_NE(Row(), nullptr);
    Row()->life = 2000;
    Boss().hp = 750;
    rt::Clock::Advance(3600);   // an hour after the first run: 65 h are left
    Open<UIWorldBossView>(UIPanel::UIWorldBoss);
    EXPECT_EQ(TextUnder("Reality/Dynamic/HP/ShowHP"), "37.50%");
    EXPECT_FLOAT_EQ(FillUnder("Reality/Dynamic/HP/Lifebar"), 0.375f);
    EXPECT_EQ(TextUnder("Reality/Dynamic/DefeatWorldBoss"), "Event time remaining 65:00:00");

    // Once the event's time is up the text has nothing after it, and nothing can start.
    rt::Clock::Advance(66 * 3600);
    // The clock now stands 67 hours after the first run, one hour past the end of the 66 hour
    // event. Moving the clock changes nothing by itself; the countdown has to run, and then a
    // frame for the open window to follow.
    PlayerDataManager::Initial()->WorldBossCountDown();
    Step();
    EXPECT_EQ(TextUnder("Reality/Dynamic/DefeatWorldBoss"), "Event time remaining ");
    EXPECT_FALSE(ShownUnder(kBegin));
}

// The window is not reopened here: the buttons must swap in the one already on screen when the
// wait reaches 0.
TEST_F(WorldBossScreens, TheCoolDownRunsOutWhileTheWindowIsOpen) {
    PlayerDataManager* player = Player();
    player->ChallengeTimeReset(3);
    Open<UIWorldBossView>(UIPanel::UIWorldBoss);
    EXPECT_TRUE(ShownUnder(kVideo));
    EXPECT_EQ(TextUnder(kCoolDown), "<color=#ff3600>Cool Down 00:03</color>");
    // Advance the clock, run the countdown, then step, in that order: the countdown reads the
    // clock, and the window shows the result in the next frame.
    rt::Clock::Advance(3);
    player->WorldBossCountDown();
    Step();
    EXPECT_TRUE(ShownUnder(kBegin));
    EXPECT_FALSE(ShownUnder(kVideo));
    EXPECT_FALSE(ShownUnder(kCoolDown));
}

TEST_F(WorldBossScreens, BeginStartsTheFightOnceWithItsMessagesInOrder) {
    MessageLog log;
    // The whole list is compared, so a missing, repeated or swapped message among these ten fails
    // the test.
    const std::vector<MessageEnum> expected = {
        MessageEnum::CancelInteractable, MessageEnum::BossChallenge, MessageEnum::ChangePos,
        MessageEnum::UIStageMoveOut,     MessageEnum::EnterRefit,    MessageEnum::BGMove,
        MessageEnum::CreateWorldBoss,    MessageEnum::CreatePlayer,  MessageEnum::SetColor,
        MessageEnum::PlayAnim};
    // The log must be registered before the press, since the messages are sent during it.
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::CancelInteractable, &log, &MessageLog::On<MessageEnum::CancelInteractable>);
    bus->Logon(MessageEnum::BossChallenge, &log, &MessageLog::On<MessageEnum::BossChallenge>);
    bus->Logon(MessageEnum::ChangePos, &log, &MessageLog::On<MessageEnum::ChangePos>);
    bus->Logon(MessageEnum::UIStageMoveOut, &log, &MessageLog::On<MessageEnum::UIStageMoveOut>);
    bus->Logon(MessageEnum::EnterRefit, &log, &MessageLog::On<MessageEnum::EnterRefit>);
    bus->Logon(MessageEnum::BGMove, &log, &MessageLog::On<MessageEnum::BGMove>);
    bus->Logon(MessageEnum::CreateWorldBoss, &log, &MessageLog::On<MessageEnum::CreateWorldBoss>);
    bus->Logon(MessageEnum::CreatePlayer, &log, &MessageLog::On<MessageEnum::CreatePlayer>);
    bus->Logon(MessageEnum::SetColor, &log, &MessageLog::On<MessageEnum::SetColor>);
    bus->Logon(MessageEnum::PlayAnim, &log, &MessageLog::On<MessageEnum::PlayAnim>);

    Open<UIWorldBossView>(UIPanel::UIWorldBoss);
    PressUnder(kBegin);
    PressUnder(kBegin);   // a second press while the window shrinks
    // A second start would append the same ten messages again and raise the count below to 2.
    EXPECT_EQ(log.seen, expected);
    EXPECT_EQ(Sent("worldboss"), 1);
    // Half a second is enough for the shrinking window to finish and be removed.
    Seconds(0.5f);
    EXPECT_FALSE(Exists(UIPanel::UIWorldBoss));
}

TEST_F(WorldBossScreens, TheVideoSkipsTheCoolDownAndStarts) {
    StartAds();
    // Without a wait the window would offer the begin button and hide the video one.
    Player()->ChallengeTimeReset(250);
    Open<UIWorldBossView>(UIPanel::UIWorldBoss);
    PressUnder(kVideo);
    WatchToTheEnd();
    EXPECT_EQ(Player()->GetWorldCd(), 0);
    // Three separate reports: one for a video of any kind, one for the boss's video, and one for
    // the fight that starts from it.
    EXPECT_EQ(Sent("all_video"), 1);
    EXPECT_EQ(Sent("worldboss_video"), 1);
    EXPECT_EQ(Sent("worldboss"), 1);
    EXPECT_FALSE(Exists(UIPanel::UIWorldBoss));
}

TEST_F(WorldBossScreens, AfterALossTheVideoOnTheDefeatScreenOffersBeginAtOnce) {
    StartAds();
    ASSERT_NE(Row(), nullptr);
    Row()->life = 2000;
    Boss().hp = 750;
    Player()->ChallengeTimeReset(300);   // as the fight sets it
    // Kept before the screen opens, so the check below measures what leaving it adds.
    const int fights = Player()->GetMissionCount();
    Open<UIWorldFailView>(UIPanel::UIWorldFail);
    EXPECT_EQ(TextUnder("FailPanel/Dynamic/FailHint/Hint_1"), "Opponent Boss Beat you!");
    EXPECT_EQ(TextUnder("FailPanel/Dynamic/FailHint/Hint_2/ShowHP"), "37.50%");
    EXPECT_FLOAT_EQ(FillUnder("FailPanel/Dynamic/FailHint/Hint_2/Lifebar"), 0.375f);
    EXPECT_EQ(TextUnder("FailPanel/Dynamic/First/RestartBtn/RestartText"), "Again");
    EXPECT_EQ(TextUnder("FailPanel/Dynamic/First/ContinueBtn/Text"), "Tap to continue");
    // A search limited to position 0 is a test for the start of the text. The tip after the prefix
    // is left open.
    EXPECT_EQ(TextUnder("Tips/Text").rfind("Hint: ", 0), 0u);
    // Opening the defeat screen asks for an interstitial once, before a button is pressed.
    EXPECT_EQ(InterstitialAsks(), 1);

    PressUnder("FailPanel/Dynamic/First/RestartBtn");
    WatchToTheEnd();
    // Watching to the end clears the 300 seconds and also leaves the screen for home, counting the
    // fight once.
    EXPECT_EQ(Player()->GetWorldCd(), 0);
    EXPECT_EQ(Sent("worldboss_video"), 1);
    EXPECT_EQ(Player()->GetMissionCount(), fights + 1);
    EXPECT_TRUE(ShownPanel(UIPanel::UIHome));
    EXPECT_FALSE(ShownPanel(UIPanel::UIWorldFail));
    // The kept damage and the cleared wait are in the store at once.
    EXPECT_NE(rt::Prefs::GetString("WorldBoss").find("\"hp\":750"), std::string::npos)
        << rt::Prefs::GetString("WorldBoss");

    // With the wait gone, the window opened next offers the plain begin button again.
    Open<UIWorldBossView>(UIPanel::UIWorldBoss);
    EXPECT_TRUE(ShownUnder(kBegin));
}

TEST_F(WorldBossScreens, ContinueWithoutTheVideoKeepsTheCoolDown) {
    Player()->ChallengeTimeReset(300);
    Open<UIWorldFailView>(UIPanel::UIWorldFail);
    PressUnder("FailPanel/Dynamic/First/ContinueBtn");
    // A second press must not count the fight twice; the mission count below stays at 1.
    PressUnder("FailPanel/Dynamic/First/ContinueBtn");
    EXPECT_EQ(Player()->GetWorldCd(), 300);
    EXPECT_EQ(Player()->GetMissionCount(), 1);
    Open<UIWorldBossView>(UIPanel::UIWorldBoss);
    EXPECT_TRUE(ShownUnder(kVideo));
    EXPECT_FALSE(ShownUnder(kBegin));
}

// Follows one victory from the combat screen over the award window to the victory screen. The
// money is paid at the first of these, and the later ones may show it but not add to it.
TEST_F(WorldBossScreens, TheBossFallsOncePaysOnceAndShowsTheEarningsShare) {
    ASSERT_NE(Row(), nullptr);
    // Type 1 is the kind of award the earnings share scales, so 1000 at 150 percent pays 1500.
    Row()->awardType = 1;
    Row()->award = 1000;
    SetLevel(static_cast<int>(PropertyType::Earnings), 5);   // 150 percent
    const int money = Money();

    // The fight's end as the combat screen plays it.
    UIManager::Initial()->UIOpenPanel(UIPanel::UICombat);
    auto* combat = dynamic_cast<UICombatView*>(UIManager::Initial()->Find(UIPanel::UICombat));
    ASSERT_NE(combat, nullptr);
    CombatManager::Initial()->SetWorldBoss(true);
    Step();
    // The payment and the end of the event are checked straight after this call, before another
    // frame runs: neither depends on the player pressing through the screens that follow.
    combat->IntoWorldVictory();
    EXPECT_EQ(Money(), money + 1500);
    EXPECT_TRUE(Player()->IsEndWorldBoss());
    Seconds(1.2f);

    auto* award = dynamic_cast<UIWorldBossAwardView*>(UIManager::Initial()->Find(UIPanel::UIWorldBossAward));
    ASSERT_NE(award, nullptr);
    // The game opened this panel, not Open, so the fixture's lookups have to be pointed at it by
    // hand. The same is done for the victory screen below.
    screen = award;
    Step();
    EXPECT_EQ(TextUnder("GetFragment/RewarBG/RewarObj/Text"), "Obtained");
    EXPECT_EQ(TextUnder("GetFragment/Btn_OK/Text"), "OK");
    rt::Node* weapon = Under("GetFragment/RewarBG/RewarObj/ShowWeapon");
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(weapon->GetComponent<rt::Image>()->sprite);
    // The weapon's picture is named after the row's reward id, as in the first PrizeIcon check
    // above.
    EXPECT_EQ(weapon->GetComponent<rt::Image>()->sprite->name, std::to_string(Row()->rewardID));
    PressUnder("GetFragment/Btn_OK");
    award->Confirm();   // a second press in the same frame
    Step();
    EXPECT_FALSE(Exists(UIPanel::UIWorldBossAward));

    auto* victory = dynamic_cast<UIWorldVictoryView*>(UIManager::Initial()->Find(UIPanel::UIWorldVictory));
    ASSERT_NE(victory, nullptr);
    screen = victory;
    Step();
    const std::string hint = "VictoryPanel/Static/VictoryHint/";
    EXPECT_EQ(TextUnder(hint + "Hint_2/AwardMoney"), "1000<color=#9b1613>+500</color>");
    EXPECT_EQ(TextUnder(hint + "Hint_1"),
              "<color=#454E51>Beat </color><color=#9b1613>Opponent </color><color=#9b1613>Boss</color>");
    EXPECT_EQ(TextUnder(hint + "Hint_2/Reward"), "Reward:");
    EXPECT_EQ(TextUnder("VictoryPanel/Dynamic/ContinueBtn/Text"), "Tap to continue");
    // The base and the added share are shown apart, 1000 and 500, while the purse shows the sum
    // already paid.
    EXPECT_EQ(TextUnder("VictoryPanel/Purchase/MoneyInterface/MoneyText"), std::to_string(money + 1500));
    EXPECT_EQ(InterstitialAsks(), 1);

    // Going home pays nothing more, and the event is over for good.
    PressUnder("VictoryPanel/Dynamic/ContinueBtn");
    PressUnder("VictoryPanel/Dynamic/ContinueBtn");
    EXPECT_EQ(Money(), money + 1500);
    EXPECT_EQ(Player()->GetMissionCount(), 1);
    EXPECT_TRUE(ShownPanel(UIPanel::UIHome));
    EXPECT_FALSE(ShownPanel(UIPanel::UIWorldVictory));
    EXPECT_NE(rt::Prefs::GetString("WorldBoss").find("\"isEndBoss\":true"), std::string::npos);
    // The ended event hides both buttons, as in the "over" case of the window test.
    Open<UIWorldBossView>(UIPanel::UIWorldBoss);
    EXPECT_FALSE(ShownUnder(kBegin));
    EXPECT_FALSE(ShownUnder(kVideo));
}

} // namespace
