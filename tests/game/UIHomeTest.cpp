/*
 * Tests the home screen around its four upgrade buttons: what they show, how a press is paid by
 * money or by a video, and which messages go out. Further tests cover the position of the car
 * strip, the garage label's colour, and the slide at the start of a game. Most tests put levels or
 * other state in place, call OpenHome, press a button and then read labels, player data and sent
 * events. The path builders at the top turn a property type into the node names used throughout.
 */
#include "UIHomeFixture.h"

#include "game/data/MapManager.h"
#include "game/ui/ButtonEvent.h"
#include "runtime/ui/CanvasGroup.h"

#include <vector>

namespace hometest {
namespace {

// Indexed by property type, which runs from 1 to 4; the empty entry at 0 keeps the index equal to
// the type.
const char* const kButtons[] = {"", "Btn_Life", "Btn_Defend", "Btn_Weight", "Btn_Earnings"};
// The names of a button's child nodes begin with these, in the same order as kButtons, so the two
// tables must be changed together.
const char* const kPrefixes[] = {"", "Life", "Defend", "Weight", "Earnings"};

std::string ButtonPath(int type) {
    return std::string("Dynamic/Upgrade/") + kButtons[type];
}
std::string Part(int type, const std::string& part) {
    return ButtonPath(type) + "/" + part;
}
// For type 1 and "_Arrows" this gives
// Dynamic/Upgrade/Btn_Life/Property/Property_Alter/Life_Arrows.
std::string Alter(int type, const std::string& suffix) {
    return Part(type, std::string("Property/Property_Alter/") + kPrefixes[type] + suffix);
}

using UIHome = HomeFixture;

// What each button shows for the next rung of its ladder (the shipped upgrade table).
TEST_F(UIHome, ButtonsShowPercentGainPriceAndTagOfTheNextLevel) {
    struct Case {
        int type;
        int level;
        const char* percent;
        const char* gain;
        const char* arrow;
        const char* price;
        const char* icon;
        bool video;
    };
    // The Weight row differs twice: its gain is written in another colour than the rest, and its
    // next rung is paid by a video, so it shows Free, the video icon and the Multiple tag.
    const Case cases[] = {
        {1, 0, "100%", "<color=#237955>10%</color>", "<color=#237955>+</color>", "150", "icon_Money", false},
        {2, 1, "108%", "<color=#237955>8%</color>", "<color=#237955>+</color>", "180", "icon_Money", false},
        {3, 2, "108%", "<color=#9A1612>4%</color>", "<color=#9A1612>+</color>", "Free", "icon_Video", true},
        {4, 6, "160%", "<color=#237955>10%</color>", "<color=#237955>+</color>", "490", "icon_Money", false},
    };
    for (const Case& c : cases) {
        // All four levels are set before the screen opens, so one opening fills all the labels.
        SetLevel(c.type, c.level);
    }
    OpenHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(kButtons[c.type]);
        const std::string prefix = kPrefixes[c.type];
        EXPECT_EQ(TextAt(Alter(c.type, "_Property_text")), c.percent);
        EXPECT_EQ(TextAt(Alter(c.type, "_Property_Add")), c.gain);
        EXPECT_EQ(TextAt(Alter(c.type, "_Arrows")), c.arrow);
        EXPECT_EQ(TextAt(Part(c.type, "Price/" + prefix + "_MoneyText")), c.price);
        EXPECT_EQ(SpriteAt(Part(c.type, "Price/" + prefix + "_Money")), c.icon);
        EXPECT_EQ(Shown(Part(c.type, "Multiple")), c.video);
        EXPECT_TRUE(Shown(Part(c.type, "Price")));
        EXPECT_FALSE(Shown(Part(c.type, "Max")));
    }
    EXPECT_EQ(SpriteAt(ButtonPath(1)), "btn_life");
    EXPECT_EQ(SpriteAt(ButtonPath(2)), "btn_defense");
    EXPECT_EQ(SpriteAt(ButtonPath(3)), "btn_weight");
    EXPECT_EQ(SpriteAt(ButtonPath(4)), "btn_coins");
    EXPECT_EQ(TextAt("Dynamic/StartGame/Text"), "Start");
    EXPECT_EQ(TextAt("Refit/Btn_Refit/Modlfy"), "Tap to edit");
}

TEST_F(UIHome, TopLevelShowsMaxAndPressingItChangesNothing) {
    SetLevel(2, 15);   // the last rung of the Defend ladder
    // Plenty of money, so an unchanged level cannot be put down to a lack of coins.
    SetMoney(5000);
    OpenHome();
    EXPECT_EQ(TextAt(Alter(2, "_Property_text")), "220%");
    EXPECT_TRUE(Shown(Part(2, "Max")));
    EXPECT_FALSE(Shown(Part(2, "Price")));
    EXPECT_FALSE(Shown(Alter(2, "_Arrows")));
    EXPECT_FALSE(Shown(Alter(2, "_Property_Add")));
    EXPECT_FALSE(Shown(Part(2, "Multiple")));
    EXPECT_FALSE(Shown(Part(1, "Max")));   // the others are not at the top

    Press(ButtonPath(2));
    Seconds(0.5f);
    EXPECT_EQ(Level(2), 15);
    EXPECT_EQ(Money(), 5000);
    // At the top a press takes neither way of paying: no shop for money and no ad for a video.
    EXPECT_FALSE(ShopOpened());
    EXPECT_FALSE(ads->Showing());
}

TEST_F(UIHome, MoneyUpgradeWithTheExactPriceLeavesNothingAndOneCoinShortOpensTheShop) {
    OpenHome();
    // 150 is the price of the first Life rung, so equality must be enough to buy.
    SetMoney(150);
    Press(ButtonPath(1));
    EXPECT_EQ(Level(1), 1);
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(ShopOpened());
    EXPECT_EQ(TextAt(Alter(1, "_Property_text")), "110%");
    // The label moves on at once to the next rung, whose price of 180 makes the 179 below one coin
    // short.
    EXPECT_EQ(TextAt(Part(1, "Price/Life_MoneyText")), "180");
    // The event carries the level reached, not the one left.
    EXPECT_EQ(Sent("upgrade_hp_Level_1"), 1);
    ASSERT_NE(At(ButtonPath(1) + "/Level_up"), nullptr);   // the effect plays on the button
    Seconds(2.1f);
    EXPECT_EQ(At(ButtonPath(1) + "/Level_up"), nullptr);  // for 2 s

    SetMoney(179);
    Press(ButtonPath(1));
    EXPECT_TRUE(ShopOpened());
    EXPECT_EQ(Level(1), 1);
    EXPECT_EQ(Money(), 179);
    // A refused purchase plays no effect; the earlier one is already gone, so a node here would be
    // new.
    EXPECT_EQ(At(ButtonPath(1) + "/Level_up"), nullptr);
}

TEST_F(UIHome, VideoUpgradeIsFreeWhenWatchedAndChangesNothingWhenClosedEarly) {
    StartAds();
    SetLevel(1, 2);   // the next Life rung is paid by a video
    SetMoney(1000);
    OpenHome();

    // The outcome is chosen before the press, because the press is what starts the ad.
    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);
    Press(ButtonPath(1));
    WatchToTheEnd();
    EXPECT_EQ(Level(1), 2);
    // A video closed early is not counted as watched and leaves the level alone.
    EXPECT_EQ(Sent("all_video"), 0);

    ads->SetNextOutcome(rt::AdOutcome::Watched);
    Press(ButtonPath(1));
    WatchToTheEnd();
    EXPECT_EQ(Level(1), 3);
    // The money is more than enough for a rung, yet the video way must not touch it.
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Sent("all_video"), 1);
    EXPECT_EQ(Sent("upgrade_hp_video"), 1);
    // Level 3 leads to a rung with a money price again, so the label turns from Free to 270.
    EXPECT_EQ(TextAt(Part(1, "Price/Life_MoneyText")), "270");
}

TEST_F(UIHome, TheLastPressedVideoUpgradeIsTheOneRaised) {
    StartAds();
    SetLevel(1, 2);
    SetLevel(2, 2);   // both next rungs are videos
    OpenHome();
    ads->SetNextOutcome(rt::AdOutcome::Watched);
    Press(ButtonPath(1));
    // Pressed while the first ad is still pending. One watched video pays for one upgrade, and the
    // later press replaces the earlier choice: Life stays at 2, Defend goes to 3.
    Press(ButtonPath(2));
    WatchToTheEnd();
    EXPECT_EQ(Level(1), 2);
    EXPECT_EQ(Level(2), 3);
    EXPECT_EQ(Sent("upgrade_defense_video"), 1);
    EXPECT_EQ(Sent("upgrade_hp_video"), 0);
}

TEST_F(UIHome, LifeAndWeightTellTheCarOnShowDefendAndEarningsDoNot) {
    MessageCount changes;
    MessageManage::Initial()->Logon(MessageEnum::PropertyChange, &changes, &MessageCount::On);
    OpenHome();
    // Indexed by property type: 1 for Life and 3 for Weight send the message once, Defend and
    // Earnings not at all.
    const int expected[] = {0, 1, 0, 1, 0};
    for (int type = 1; type <= 4; ++type) {
        changes.count = 0;
        SetMoney(0);   // the shop opens; the message goes all the same
        Press(ButtonPath(type));
        EXPECT_EQ(changes.count, expected[type]) << kButtons[type];
    }
    MessageManage::Initial()->Remove(MessageEnum::PropertyChange, &changes, &MessageCount::On);
}

TEST_F(UIHome, ShowcaseCentresTheSelectedCarOrStaysAtZeroWhenNoCarIsRevealed) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    std::vector<int> revealed;
    // Collected in table order, because a car's place among the revealed rows decides how far the
    // strip is moved.
    for (const carShow& row : player->GetShow().carShow) {
        if (row.reveal) revealed.push_back(row.id);
    }
    // The third revealed car is used below, so there must be at least three.
    ASSERT_GE(revealed.size(), 3u);
    player->AddCar(revealed[2]);
    player->SetSelectCar(revealed[2]);
    OpenHome();
    rt::Node* content = At("Dynamic/CarSelect/Scroll View/Viewport/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->ChildCount(), static_cast<int>(revealed.size()));
    // One item is 310 wide in the strip: index 2 gives 160 - 620 = -460.
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 160.0f - 2 * 310.0f);
    Step(3);
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 160.0f - 2 * 310.0f);   // and the scroll view keeps it

    // A fresh unlock takes precedence over the selected car: the strip goes to index 1, 160 - 310
    // = -150, though the third car is still selected.
    ItemManager::Initial()->SetIsNewUnlock(true);
    ItemManager::Initial()->SetSelerCarIndex(1);
    home->CreateCar();
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 160.0f - 310.0f);
    EXPECT_FALSE(ItemManager::Initial()->GetIsNewUnlock());

    for (const carShow& row : player->GetShow().carShow) {
        // The rows are read as const, so the cast is needed to hide them all and reach the empty
        // strip.
        const_cast<carShow&>(row).reveal = false;
    }
    home->CreateCar();
    // Gives the removed items time to leave the child list before it is counted.
    Step(3);
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 0.0f);
    EXPECT_EQ(content->ChildCount(), 0);
}

TEST_F(UIHome, GarageLabelIsBlackOnPlainArenasAndWhiteOnTheOthers) {
    MapManager::Initial()->mapType = MapType::toxicosis;   // the arena stood before the screen
    OpenHome();
    const rt::Text* label = At("Refit/Btn_Refit/Modlfy")->GetComponent<rt::Text>();
    EXPECT_EQ(label->color, (rt::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    // Black, white and black again, so the change is checked in both directions.
    const struct {
        MapType rule;
        float shade;
    } cases[] = {{MapType::without, 0.0f}, {MapType::weightlessness, 1.0f}, {MapType::without, 0.0f}};
    for (const auto& c : cases) {
        MapManager::Initial()->mapType = c.rule;
        // An open screen recolours the label on this message; changing mapType alone tells it
        // nothing.
        MessageManage::Initial()->Send(MessageEnum::SetColor);
        EXPECT_EQ(label->color, (rt::Color{c.shade, c.shade, c.shade, 1.0f}));
        // The outline is the opposite shade: 1 around black text, 0 around white.
        EXPECT_FLOAT_EQ(label->outlineColor.r, 1.0f - c.shade);   // readable on either ground
    }
}

TEST_F(UIHome, StartSlidesThePanelAwayAndTheNextShowBringsEverythingBack) {
    OpenHome();
    rt::Node* dynamic = At("Dynamic");
    // A copy taken before the press, to compare with after the slide has been broken off.
    const rt::Vec3 rest = dynamic->LocalPosition();
    Press("Dynamic/StartGame");
    EXPECT_EQ(Sent("zorvik_game_begi"), 1);
    for (const char* path : {"Dynamic/StartGame", "Refit/Btn_Refit", "Dynamic/Upgrade/Btn_Life",
                             "Dynamic/Upgrade/Btn_Defend", "Dynamic/Upgrade/Btn_Weight", "Dynamic/Upgrade/Btn_Earnings"}) {
        // Locked by the press itself, before a frame has run, so a second press cannot land during
        // the slide.
        EXPECT_FALSE(ButtonAt(path)->IsInteractable()) << path;
    }
    Seconds(0.2f);
    UIManager::Initial()->UIOpenPanel(UIPanel::UIHome);   // back before the slide has ended
    // Longer than the rest of the slide: if it were still running, it would have carried the panel
    // away from its place by now.
    Seconds(0.5f);
    EXPECT_EQ(dynamic->LocalPosition(), rest);
    EXPECT_TRUE(Shown("Refit"));
    EXPECT_FLOAT_EQ(At("Refit")->GetComponent<rt::CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(ButtonAt("Dynamic/StartGame")->IsInteractable());
    EXPECT_TRUE(ButtonAt("Refit/Btn_Refit")->IsInteractable());

    Press("Dynamic/StartGame");
    // This time nothing interrupts the slide, so it reaches its end: the panel at -1400 and Refit
    // switched off.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(dynamic->LocalPosition().y, -1400.0f);
    EXPECT_FALSE(At("Refit")->ActiveSelf());
}

} // namespace
} // namespace hometest
