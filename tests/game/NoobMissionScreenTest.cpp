// The tutorial task screen on the built assets: each task's button look by its condition, its
// reward paid once and its row gone for good, the front-weapon timer against the device clock,
// the daily quest at 30 fights and its renewal with the mystery-shop day, the world-boss
// countdown closing the screen, and closing by hand.

#include "ResultScreenFixture.h"

#include "game/app/MessageManage.h"
#include "game/ui/UINoobMissionView.h"
#include "runtime/core/Clock.h"

#include <functional>

namespace {

using resulttest::ResultScreenFixture;

constexpr const char* kContent = "Dynamic/NoviceTask/Scroll View/Viewport/Content/";

std::string InList(const std::string& path) {
    return std::string(kContent) + path;
}

struct CloseCount {
    int count = 0;
    void On() { ++count; }
};

class NoobMissionScreenTest : public ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        MessageManage::Initial()->Logon(MessageEnum::CloseNoobMissionView, &closes, &CloseCount::On);
    }
    void TearDown() override {
        MessageManage::Initial()->Remove(MessageEnum::CloseNoobMissionView, &closes, &CloseCount::On);
        ResultScreenFixture::TearDown();
    }

    UINoobMissionView* OpenTasks() { return Open<UINoobMissionView>(UIPanel::UINoobMission); }
    static UINoobMissionView* Existing() {
        return dynamic_cast<UINoobMissionView*>(UIManager::Initial()->Find(UIPanel::UINoobMission));
    }

    // Frames of that many seconds; the app's frame moves the simulated device clock along.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static void HoldWeapons(int count) {
        std::vector<PlayerHoldWeapon>& held = Player()->data.holdWeapon;
        held.resize(1);
        for (int i = 1; i < count; ++i) held.push_back(PlayerHoldWeapon{90000 + i, 0, 0});
    }
    static void HoldCars(int count) {
        std::vector<PlayerHoldCar>& held = Player()->data.holdCar;
        held.resize(1);
        for (int i = 1; i < count; ++i) held.push_back(PlayerHoldCar{80000 + i, {}});
    }
    // The front-weapon window has run out.
    static void PastTheWindow() { rt::Clock::Advance(static_cast<double>(Player()->CompareCurrentTimeWithLimitTime()) + 1.0); }

    bool Collectable(const std::string& buttonPath) const {
        rt::Node* node = Under(InList(buttonPath));
        rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        const bool interactable = button != nullptr && button->IsInteractable();
        const std::string sprite = image != nullptr && image->sprite ? image->sprite->name : "";
        // The look and the press always agree.
        EXPECT_EQ(sprite, interactable ? "btn_green" : "btn_currency_240_a") << buttonPath;
        return interactable;
    }
    bool SentEvent(const std::string& name) const {
        const nlohmann::json summary = analytics->Summary();
        for (const auto& event : summary["events"]) {
            if (event.get<std::string>().find(name) != std::string::npos) return true;
        }
        return false;
    }

    CloseCount closes;
};

// The fixed texts and the collection texts as the player stands on a first run.
TEST_F(NoobMissionScreenTest, FirstOpenShowsTitleCollectLabelsAndProgress) {
    HoldWeapons(4);
    HoldCars(2);
    OpenTasks();
    EXPECT_EQ(TextUnder("Dynamic/NoviceTask/Task_image/Text"), "Toturial Task");
    EXPECT_EQ(TextUnder(InList("get500Mat/weaponNum_text")), "weapon collection <color=#9A1612>4/5</color>");
    EXPECT_EQ(TextUnder(InList("get10000Coins/weaponNum_text")), "Car Collection  <color=#9A1612>2/6</color>");
    EXPECT_EQ(TextUnder(InList("getFrontWeapon/discri_text")), "Super chainsaw ignores defense");
    EXPECT_EQ(TextUnder(InList("level5_Reward/discri_text")), "Attack Enhance");
    EXPECT_EQ(TextUnder(InList("level5_Reward/carNum_text")), "Arrivals <color=#9A1612>Level-4</color>");
    for (const char* button : {"get500Mat/GetMat_Button", "getFrontWeapon/GetFrontWeapon_Button",
                               "get10000Coins/GetCoins_Button", "level5_Reward/GetHeal_Button",
                               "DailyQuest/GetCoins_Button"}) {
        EXPECT_EQ(TextUnder(InList(std::string(button) + "/Text")), "Collect") << button;
    }
    EXPECT_EQ(TextUnder(InList("DailyQuest/detail_text")), "Daily battle <color=#9A1612>0/30</color>");
    EXPECT_FALSE(Collectable("DailyQuest/GetCoins_Button"));
    EXPECT_EQ(UIManager::Initial()->Describe()["UINoobMission"]["layer"], "Topbar");
}

// Each task: grey below its condition, green at it; a press pays once, records the task and
// takes the row away on this and every later visit.
TEST_F(NoobMissionScreenTest, EachTaskPaysItsRewardOnceAndItsRowIsGoneForGood) {
    struct Case {
        int task;
        const char* row;
        const char* button;
        std::function<void()> short_;
        std::function<void()> reach;
        std::function<int()> paid;     // the reward as the player now holds it
        int reward;
        const char* event;
    };
    const Case cases[] = {
        {0, "get500Mat", "get500Mat/GetMat_Button", [] { HoldWeapons(4); }, [] { HoldWeapons(5); },
         [] { return Material(); }, 500, "task_haveweapons5"},
        {1, "getFrontWeapon", "getFrontWeapon/GetFrontWeapon_Button", [] {}, [] { PastTheWindow(); },
         [] { return Player()->GetWeaponExist(10004) ? 1 : 0; }, 1, "Unlock_car__10004"},
        {2, "get10000Coins", "get10000Coins/GetCoins_Button", [] { HoldCars(5); }, [] { HoldCars(6); },
         [] { return Money(); }, 10000, "task_havecar6"},
        {3, "level5_Reward", "level5_Reward/GetHeal_Button", [] { AtGate(3, 30); }, [] { AtGate(4, 45); },
         [] { return Player()->GetWeaponExist(70002) ? 1 : 0; }, 1, "Unlock_weapon_70002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        SetUp();
        c.short_();
        OpenTasks();
        EXPECT_TRUE(ShownUnder(InList(c.row)));
        EXPECT_FALSE(Collectable(c.button));
        const int before = c.paid();
        PressUnder(InList(c.button));
        EXPECT_EQ(c.paid(), before);
        EXPECT_FALSE(Player()->GetHasObtain()[static_cast<size_t>(c.task)].hasGetReward);

        c.reach();
        UIManager::Initial()->UIOpenPanel(UIPanel::UINoobMission);
        Step();
        ASSERT_TRUE(Collectable(c.button));
        PressUnder(InList(c.button));
        EXPECT_EQ(c.paid(), before + c.reward);
        EXPECT_TRUE(Player()->GetHasObtain()[static_cast<size_t>(c.task)].hasGetReward);
        EXPECT_TRUE(SentEvent(c.event));
        EXPECT_FALSE(ShownUnder(InList(c.row)));
        // A second press, or the action run again, pays nothing more.
        PressUnder(InList(c.button));
        Existing()->OnClick1();
        Existing()->OnClick2();
        Existing()->OnClick3();
        Existing()->OnClick4();
        EXPECT_EQ(c.paid(), before + c.reward);

        Existing()->OnClickShutPanel();
        Run(0.5f);
        ASSERT_EQ(Existing(), nullptr);
        OpenTasks();
        EXPECT_FALSE(ShownUnder(InList(c.row)));
        EXPECT_EQ(c.paid(), before + c.reward);
    }
}

// The front weapon comes on car 10004, fitted at the Front, and the collection rows count them.
TEST_F(NoobMissionScreenTest, FrontWeaponTaskGivesTheFittedCarAndRefreshesTheCollections) {
    HoldWeapons(4);
    HoldCars(5);
    PastTheWindow();
    OpenTasks();
    ASSERT_FALSE(Collectable("get500Mat/GetMat_Button"));
    ASSERT_FALSE(Collectable("get10000Coins/GetCoins_Button"));
    PressUnder(InList("getFrontWeapon/GetFrontWeapon_Button"));
    const PlayerHoldCar* car = Player()->GetCarAll(10004);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->weapons.size(), 1u);
    EXPECT_EQ(car->weapons[0].weaponType, 0);
    EXPECT_EQ(car->weapons[0].weaponId, 10004);
    EXPECT_TRUE(UIManager::Initial()->Find(UIPanel::UIHome) != nullptr);
    EXPECT_EQ(TextUnder(InList("get500Mat/weaponNum_text")), "weapon collection <color=#9A1612>5/5</color>");
    EXPECT_EQ(TextUnder(InList("get10000Coins/weaponNum_text")), "Car Collection  <color=#9A1612>6/6</color>");
    EXPECT_TRUE(Collectable("get500Mat/GetMat_Button"));
    EXPECT_TRUE(Collectable("get10000Coins/GetCoins_Button"));
}

// Just after the first run the window shows 17:59:59 and counts down with the clock; at
// 00:00:00 the button turns green while the screen stays open; a clock moved while the screen
// is up is followed.
TEST_F(NoobMissionScreenTest, FrontWeaponTimerCountsDownToItsButton) {
    rt::Clock::Advance(0.5);
    OpenTasks();
    const std::string timer = InList("getFrontWeapon/Timer_text");
    EXPECT_EQ(TextUnder(timer), "17:59:59");
    Run(1.0f);
    EXPECT_EQ(TextUnder(timer), "17:59:58");
    Run(2.0f);
    EXPECT_EQ(TextUnder(timer), "17:59:56");
    EXPECT_FALSE(Collectable("getFrontWeapon/GetFrontWeapon_Button"));

    rt::Clock::Advance(17 * 3600.0 + 59 * 60.0 + 50.0);   // 6 s left
    Run(1.0f);
    EXPECT_EQ(TextUnder(timer), "00:00:05");
    EXPECT_FALSE(Collectable("getFrontWeapon/GetFrontWeapon_Button"));
    Run(5.5f);
    EXPECT_EQ(TextUnder(timer), "00:00:00");
    EXPECT_TRUE(Collectable("getFrontWeapon/GetFrontWeapon_Button"));
    Run(2.0f);
    EXPECT_EQ(TextUnder(timer), "00:00:00");
}

// The daily quest by the day's fights and the award flag; collected it stays collected until
// the next mystery-shop day renews it.
TEST_F(NoobMissionScreenTest, DailyQuestAtThirtyFightsPaysOnceUntilTheNextShopDay) {
    struct Case {
        int fights;
        bool taken;
        const char* text;
        bool collectable;
    };
    const Case cases[] = {
        {29, false, "Daily battle <color=#9A1612>29/30</color>", false},
        {30, false, "Daily battle <color=#9A1612>30/30</color>", true},
        {31, false, "Daily battle <color=#9A1612>31/30</color>", true},
        {30, true, "Come back tomorrow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fights);
        Player()->DailyQuestReset();
        for (int i = 0; i < c.fights; ++i) Player()->AddMissionCount();
        Player()->SetDailyQuestAward(c.taken);
        UIManager::Initial()->UIOpenPanel(UIPanel::UINoobMission);
        screen = Existing();
        Step();
        EXPECT_EQ(TextUnder(InList("DailyQuest/detail_text")), c.text);
        EXPECT_EQ(Collectable("DailyQuest/GetCoins_Button"), c.collectable);
    }

    Player()->DailyQuestReset();
    for (int i = 0; i < 30; ++i) Player()->AddMissionCount();
    UIManager::Initial()->UIOpenPanel(UIPanel::UINoobMission);
    Step();
    const int before = Money();
    PressUnder(InList("DailyQuest/GetCoins_Button"));
    EXPECT_EQ(Money(), before + 30000);
    EXPECT_TRUE(Player()->GetDailyQuestAward());
    EXPECT_EQ(TextUnder(InList("DailyQuest/detail_text")), "Come back tomorrow");
    EXPECT_FALSE(Collectable("DailyQuest/GetCoins_Button"));
    Existing()->OnDailyQuest();
    EXPECT_EQ(Money(), before + 30000);

    // Later the same day: still taken. The next shop day: a fresh quest.
    rt::Clock::Advance(3600.0);
    Player()->MysteryShopRefresh();
    UIManager::Initial()->UIOpenPanel(UIPanel::UINoobMission);
    Step();
    EXPECT_EQ(TextUnder(InList("DailyQuest/detail_text")), "Come back tomorrow");
    rt::Clock::Advance(86400.0);
    Player()->MysteryShopRefresh();
    UIManager::Initial()->UIOpenPanel(UIPanel::UINoobMission);
    Step();
    EXPECT_EQ(TextUnder(InList("DailyQuest/detail_text")), "Daily battle <color=#9A1612>0/30</color>");
    EXPECT_FALSE(Collectable("DailyQuest/GetCoins_Button"));
}

// The world-boss row counts down; reaching 00:00:00 with the screen up closes it by itself.
// Once the event is open the row is hidden and the screen stays.
TEST_F(NoobMissionScreenTest, WorldBossCountdownClosesTheScreenWhenTheEventOpens) {
    WorldBossData& boss = Player()->worldBoss;
    boss.logonTime = rt::Clock::UtcNowUnix();
    boss.openBossRemainingTimeOn = 3;
    OpenTasks();
    EXPECT_TRUE(ShownUnder(InList("WorldBoss")));
    EXPECT_EQ(TextUnder(InList("WorldBoss/Timer_text")),
              "<color=#454E51>The boss is coming</color>  <color=#9A1612>00:00:03</color>");
    Run(1.0f);
    EXPECT_NE(Existing(), nullptr);
    Run(2.0f);
    Run(0.5f);
    EXPECT_EQ(Existing(), nullptr);
    EXPECT_EQ(closes.count, 1);

    Player()->WorldBossCountDown();
    ASSERT_TRUE(Player()->IsOpenWorldBoss());
    OpenTasks();
    Run(1.0f);
    EXPECT_FALSE(ShownUnder(InList("WorldBoss")));
    EXPECT_NE(Existing(), nullptr);
    EXPECT_EQ(closes.count, 1);
}

// Closing slides the board out and fades the dim; the screen goes when the slide ends, with one
// CloseNoobMissionView however often it is pressed. Opened again while it slides, it stays.
TEST_F(NoobMissionScreenTest, CloseSlidesOutThenClosesOnce) {
    OpenTasks();
    Run(1.0f);
    EXPECT_EQ(Under("Dynamic/NoviceTask")->LocalPosition().x, 0.0f);
    PressUnder("Dynamic/Close_btn");
    PressUnder("Dynamic/Close_btn");
    Run(0.15f);
    EXPECT_NE(Existing(), nullptr);
    EXPECT_LT(Under("Dynamic/NoviceTask")->LocalPosition().x, -100.0f);
    Run(0.3f);
    EXPECT_EQ(Existing(), nullptr);
    EXPECT_EQ(closes.count, 1);

    OpenTasks();
    PressUnder("Dynamic/Close_btn");
    Run(0.1f);
    UIManager::Initial()->UIOpenPanel(UIPanel::UINoobMission);
    Run(1.0f);
    ASSERT_NE(Existing(), nullptr);
    EXPECT_FALSE(Existing()->Closing());
    EXPECT_EQ(Under("Dynamic/NoviceTask")->LocalPosition().x, 0.0f);
    EXPECT_GT(Under("Dynamic/Image")->GetComponent<rt::Image>()->color.a, 0.5f);
    EXPECT_EQ(closes.count, 1);
}

// The weapon-levels reward has no record of its own: the Roof weapon it gives is its record.
TEST_F(NoobMissionScreenTest, WeaponLevelRewardIsGivenOnceAtFifteenLevels) {
    UINoobMissionView* view = OpenTasks();
    EXPECT_FALSE(ShownUnder(InList("level20_Reward")));
    std::vector<PlayerHoldWeapon>& held = Player()->data.holdWeapon;
    held[0].weaponLevel = 14;
    view->OnClick5();
    EXPECT_FALSE(Player()->GetWeaponExist(60004));
    held[0].weaponLevel = 15;
    view->OnClick5();
    EXPECT_TRUE(Player()->GetWeaponExist(60004));
    const size_t count = Player()->data.holdWeapon.size();
    view->OnClick5();
    EXPECT_EQ(Player()->data.holdWeapon.size(), count);
    EXPECT_EQ(Player()->GetHasObtain().size(), 4u);
}

} // namespace
