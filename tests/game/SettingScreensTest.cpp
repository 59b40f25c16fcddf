/*
 * Presses the buttons of the settings, rating, ad-error and bonus cool-down screens and reads back
 * sprites, texts and game state. A test opens a screen, presses by node path, lets frames pass and
 * then checks. Screens leave in two ways: settings, ad error and cool-down are frozen, which keeps
 * the object findable with its node switched off for the next opening, while the rating screen is
 * removed and Find returns null. The cool-down tests also listen for the Activity message, which
 * tells that a round was started.
 */
#include "ResultScreenFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/PlatformTools.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/ui/UIActivityErrorView.h"
#include "game/ui/UIErrorView.h"
#include "game/ui/UIEvaluateView.h"
#include "game/ui/UISettingView.h"
#include "runtime/host/UrlOpener.h"
#include "runtime/io/Settings.h"
#include "runtime/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hometest::MessageCount;
using resulttest::ResultScreenFixture;

constexpr const char* kStore = "https://store.example/zorvik";

class SettingScreens : public ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        AudioManager::Initial()->Init();
        // Set again for each test, so the one that empties the address does not affect those after
        // it.
        rt::Settings::Set("store_url", kStore);
    }

    // A missing node, image or sprite gives a marker text instead of a null access, so a wrong
    // path shows up as a failed comparison.
    std::string SpriteUnder(const std::string& path) const {
        rt::Node* node = Under(path);
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : "<no sprite>";
    }
    // True only if the view is still known to the manager and its own node is off. A removed view
    // gives false, which keeps freezing apart from removal; ActiveSelf is used so that a hidden
    // parent does not count as frozen.
    static bool Frozen(UIPanel panel) {
        UIBase* view = UIManager::Initial()->Find(panel);
        return view != nullptr && !view->GetNode()->ActiveSelf();
    }
    // Counts full icons without regard to which ones they are, so a test that cares about the
    // order has to look at single stars too.
    int FullStars() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i) {
            n += SpriteUnder("Reality/Dynamic/AllScore/Score" + std::to_string(i)) == "btn_star" ? 1 : 0;
        }
        return n;
    }
};

constexpr const char* kMusic = "Reality/Dynamic/Vocality/Btn_Music";
constexpr const char* kVoice = "Reality/Dynamic/Vocality/Btn_Voice";
constexpr const char* kShake = "Reality/Dynamic/Vocality/Btn_Shake";
constexpr const char* kField = "Reality/Dynamic/Account/Field_Name";

// ---- settings ---------------------------------------------------------------------------------

TEST_F(SettingScreens, EachSwitchFlipsTheGameStateTheSaveAndItsIcon) {
    Open<UISettingView>(UIPanel::UISetting);
    PlayerDataManager* player = Player();
    AudioManager* audio = AudioManager::Initial();
    struct Case {
        const char* button;
        const char* onIcon;
        const char* offIcon;
        // A plain function pointer, which lambdas without captures convert to. It reads the
        // manager anew on each call, so one loop can compare the state before and after a press.
        bool (*state)();
    };
    const Case cases[] = {
        {kMusic, "btn_music", "btn_music_1", [] { return AudioManager::Initial()->IsMusic(); }},
        {kVoice, "btn_voice", "btn_voice_1", [] { return AudioManager::Initial()->IsSound(); }},
        {kShake, "btn_shock", "btn_shock_1", [] { return PlayerDataManager::Initial()->GetIsShake(); }},
    };
    for (const Case& c : cases) {
        // Two presses cover both directions whatever state the switch starts in, and the second
        // brings it back to that state.
        for (int press = 0; press < 2; ++press) {
            const bool before = c.state();
            EXPECT_EQ(SpriteUnder(c.button), before ? c.onIcon : c.offIcon) << c.button;
            PressUnder(c.button);
            Step();
            EXPECT_EQ(c.state(), !before) << c.button;
            EXPECT_EQ(SpriteUnder(c.button), !before ? c.onIcon : c.offIcon) << c.button;
        }
    }
    // What the game runs on and what is stored agree after a last flip of each.
    PressUnder(kMusic);
    PressUnder(kVoice);
    PressUnder(kShake);
    // Each switch has now been pressed three times and stands opposite to where it began, so
    // agreement cannot come from values that were never touched. No frame is stepped after the
    // presses: the stored and the running state must match at once.
    EXPECT_EQ(player->GetGameAudio().isMusic, audio->IsMusic());
    EXPECT_EQ(player->GetGameAudio().isSound, audio->IsSound());
    EXPECT_EQ(PlatformTools::isVibrate, player->GetIsShake());
}

TEST_F(SettingScreens, TheNicknameIsStoredAsTypedAndReopeningShowsTheCurrentState) {
    auto* view = Open<UISettingView>(UIPanel::UISetting);
    auto* field = Under(kField)->GetComponent<rt::InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(TextUnder(std::string(kField) + "/Placeholder"), "You name");
    // No length or character check.
    const std::string typed = "  <b>Ünïcode 名前 with a rather long tail!";
    field->SetText(typed);
    // The press on save is what stores the name; setting the field's text alone is not relied on.
    PressUnder("Reality/Dynamic/Account/Btn_Save");
    EXPECT_EQ(Player()->GetName().value_or("<none>"), typed);

    PressUnder("Reality/Dynamic/Skip/Btn_Close");
    // Time for the closing to finish, as the view freezes only at its end.
    Seconds(0.5f);
    EXPECT_TRUE(Frozen(UIPanel::UISetting));
    // Changed elsewhere while the screen was frozen.
    Player()->SetName("Rex");
    Player()->SetIsShake(!Player()->GetIsShake());
    AudioManager::Initial()->SwitchMusic();
    UIManager::Initial()->UIOpenPanel(UIPanel::UISetting);
    Step();
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UISetting), view);   // the same object again
    // The field pointer taken before closing is still good because the view was frozen and not
    // destroyed. The stored name replaces the text typed earlier.
    EXPECT_EQ(field->GetText(), "Rex");
    EXPECT_EQ(SpriteUnder(kShake), Player()->GetIsShake() ? "btn_shock" : "btn_shock_1");
    EXPECT_EQ(SpriteUnder(kMusic), AudioManager::Initial()->IsMusic() ? "btn_music" : "btn_music_1");
    EXPECT_EQ(PlatformTools::isVibrate, Player()->GetIsShake());
}

TEST_F(SettingScreens, RateUsOpensTheRatingScreenOverTheSettings) {
    Open<UISettingView>(UIPanel::UISetting);
    PressUnder("Reality/Dynamic/Skip/Btn_RateUs");
    Step();
    UIBase* rating = UIManager::Initial()->Find(UIPanel::UIEvaluate);
    // Stops before the pointer is used below.
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(rating->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(rating->Ref(), UILayer::Topbar);
    // The two buttons without an action only answer the press.
    PressUnder("Reality/Dynamic/Skip/TermsOfUse");
    PressUnder("Reality/Dynamic/Restore");
    Seconds(0.5f);
    // Checked with the rating screen on top as well: opening it neither closes nor freezes the
    // settings.
    EXPECT_TRUE(UIManager::Initial()->Find(UIPanel::UISetting)->GetNode()->ActiveSelf());
}

// ---- rating -----------------------------------------------------------------------------------

TEST_F(SettingScreens, OkOpensTheStorePageFromFourStarsOnAndAlwaysCloses) {
    struct Case {
        int stars;
        bool opensStore;
    };
    // The line lies between 3 and 4 stars. Zero stands for pressing OK without choosing a star,
    // which closes the screen like a low rating.
    const Case cases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {5, true}};
    for (const Case& c : cases) {
        // The list of opened addresses grows from case to case, so each case compares with its
        // size at the start.
        const size_t opened = rt::UrlOpener::Opened().size();
        Open<UIEvaluateView>(UIPanel::UIEvaluate);
        // The former screen was removed on closing, so each case starts on a new one without
        // stars.
        EXPECT_EQ(FullStars(), 0) << c.stars;
        if (c.stars > 0) {
            PressUnder("Reality/Dynamic/AllScore/Score" + std::to_string(c.stars));
        }
        EXPECT_EQ(FullStars(), c.stars);
        PressUnder("Reality/Dynamic/Accomplish/Btn_Accomplish");
        PressUnder("Reality/Dynamic/Accomplish/Btn_Accomplish");   // a second OK while it leaves
        Seconds(0.5f);
        EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIEvaluate), nullptr) << c.stars;
        // With four or five stars the list must be longer by exactly one, which also proves that
        // the second OK did not open the page again.
        ASSERT_EQ(rt::UrlOpener::Opened().size(), opened + (c.opensStore ? 1 : 0)) << c.stars;
        if (c.opensStore) {
            EXPECT_EQ(rt::UrlOpener::Opened().back(), kStore);
        }
    }
}

TEST_F(SettingScreens, ALaterStarReplacesTheEarlierOneAndCloseOpensNothing) {
    auto* view = Open<UIEvaluateView>(UIPanel::UIEvaluate);
    EXPECT_EQ(TextUnder("Reality/Static/Frame/FrameName"), "Rate Us");
    EXPECT_EQ(TextUnder("Reality/Static/Introduce"), "Giveus some feedback");
    PressUnder("Reality/Dynamic/AllScore/Score5");
    PressUnder("Reality/Dynamic/AllScore/Score2");
    // Five and then two gives 2: a press sets the rating instead of adding to it, and stars 3 to 5
    // go back to the empty icon.
    EXPECT_EQ(view->countStar, 2);
    EXPECT_EQ(FullStars(), 2);
    EXPECT_EQ(SpriteUnder("Reality/Dynamic/AllScore/Score1"), "btn_star");
    EXPECT_EQ(SpriteUnder("Reality/Dynamic/AllScore/Score3"), "btn_star_1");
    // Chosen again so that closing happens with a rating that would open the store on OK; closing
    // must ignore it.
    PressUnder("Reality/Dynamic/AllScore/Score5");
    PressUnder("Reality/Dynamic/Skip/Btn_Close");
    Seconds(0.5f);
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIEvaluate), nullptr);
    EXPECT_TRUE(rt::UrlOpener::Opened().empty());
}

TEST_F(SettingScreens, FiveStarsWithoutAStoreAddressOnlyClose) {
    // Replaces the address stored by SetUp, and does so before the screen opens.
    rt::Settings::Set("store_url", "");
    Open<UIEvaluateView>(UIPanel::UIEvaluate);
    PressUnder("Reality/Dynamic/AllScore/Score5");
    PressUnder("Reality/Dynamic/Accomplish/Btn_Accomplish");
    Seconds(0.5f);
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIEvaluate), nullptr);
    EXPECT_TRUE(rt::UrlOpener::Opened().empty());
}

// ---- ad error ---------------------------------------------------------------------------------

TEST_F(SettingScreens, ARewardedAdThatCannotShowOpensTheErrorNoteWhichFreezesOnClose) {
    ads->SetNextOutcome(rt::AdOutcome::NoLoad);
    StartAds();
    int paid = 0;
    // The callback is the payment for watching. It must not run when the ad cannot show, so the
    // counter has to stay at zero.
    SDKManager::Initial()->ShowRewardAd([&paid] { ++paid; });
    Seconds(1.0f);
    EXPECT_EQ(paid, 0);
    UIBase* note = UIManager::Initial()->Find(UIPanel::UIError);
    ASSERT_NE(note, nullptr);
    // The note was opened by the ad code and not by Open, so the fixture's current screen is
    // pointed at it by hand for TextUnder and PressUnder to look inside it.
    screen = note;
    EXPECT_EQ(note->Ref(), UILayer::Popup);
    EXPECT_EQ(TextUnder("Reality/ErrorBG/ErrorText"), "Oops, unable to watch ads, please try later");
    PressUnder("Reality/Btn_Close");
    Seconds(0.5f);
    EXPECT_TRUE(Frozen(UIPanel::UIError));
}

// ---- bonus-round cool-down --------------------------------------------------------------------

TEST(ActivityErrorTexts, CountdownPartsAreTwoDigits) {
    // 3725 seconds are 3600 + 120 + 5, so one hour, two minutes and five seconds; 299 are four
    // full minutes and 59 seconds. Each part is padded to two digits, even when the hours are
    // zero.
    EXPECT_EQ(UIActivityErrorView::GetSecondString(3725), "01:02:05");
    EXPECT_EQ(UIActivityErrorView::GetSecondString(0), "00:00:00");
    EXPECT_EQ(UIActivityErrorView::GetSecondString(299), "00:04:59");
    EXPECT_EQ(UIActivityErrorView::CoolDownText(3725), "Cool Down <color=#9A1612>01:02:05</color>");
}

class CoolDownScreen : public SettingScreens {
protected:
    void SetUp() override {
        SettingScreens::SetUp();
        // The manager is handed the address of a fixture member. TearDown therefore has to take it
        // off again with the same three arguments before the fixture is destroyed, or a later
        // message would reach an object that is gone.
        MessageManage::Initial()->Logon(MessageEnum::Activity, &activity, &MessageCount::On);
    }
    void TearDown() override {
        MessageManage::Initial()->Remove(MessageEnum::Activity, &activity, &MessageCount::On);
        SettingScreens::TearDown();
    }
    // Counts Activity messages, which is how these tests see that a round was asked for.
    MessageCount activity;
};

constexpr const char* kAdButton = "Reality/Dynamic/Refresh_Btn";
constexpr const char* kBegin = "Reality/Dynamic/Begin_Btn";
constexpr const char* kTime = "Reality/Dynamic/Explain/ActivityTime";

TEST_F(CoolDownScreen, TheWaitCountsDownAndAtZeroBeginTakesTheAdButtonsPlace) {
    Player()->interestData.interest = static_cast<int>(InterestEnum::Strengthen);
    // The kind of round and the wait are set before opening, so the very first display already
    // shows them.
    Player()->SetResidueTime(3725);
    Open<UIActivityErrorView>(UIPanel::UIActivityError);
    EXPECT_EQ(TextUnder(kTime), "Cool Down <color=#9A1612>01:02:05</color>");
    EXPECT_EQ(TextUnder("Reality/Dynamic/Introduce"),
              "Challenge time: " + std::to_string(Player()->GetInterestNumber()) + "s");
    EXPECT_EQ(SpriteUnder("Reality/Static/ActivityIcon"), "icon_material_120");
    EXPECT_TRUE(ShownUnder(kAdButton));
    EXPECT_FALSE(ShownUnder(kBegin));
    EXPECT_EQ(TextUnder(std::string(kBegin) + "/Text"), "Begin");

    // The wait is set to zero directly instead of letting an hour pass. One frame is then enough
    // for the screen to notice it, change the text and swap the buttons.
    Player()->SetResidueTime(0);
    Step();
    EXPECT_EQ(TextUnder(kTime), "Cool Down <color=#9A1612>00:00:00</color>");
    EXPECT_FALSE(ShownUnder(kAdButton));
    EXPECT_TRUE(ShownUnder(kBegin));
    PressUnder(kBegin);
    PressUnder(kBegin);   // pressed again while it leaves
    Seconds(0.5f);
    // Two presses, one message: a second press during the closing must not start another round.
    EXPECT_EQ(activity.count, 1);
    EXPECT_TRUE(Frozen(UIPanel::UIActivityError));

    // Showing it again during a new wait brings the ad button back.
    Player()->interestData.interest = static_cast<int>(InterestEnum::Money);
    Player()->SetResidueTime(300);
    UIManager::Initial()->UIOpenPanel(UIPanel::UIActivityError);
    Step();
    EXPECT_TRUE(ShownUnder(kAdButton));
    EXPECT_FALSE(ShownUnder(kBegin));
    EXPECT_EQ(SpriteUnder("Reality/Static/ActivityIcon"), "icon_coin_120");
    PressUnder("Reality/Dynamic/Close_Btn");
    Seconds(0.5f);
    // Still the one message from Begin; the close button starts no round.
    EXPECT_EQ(activity.count, 1);
    EXPECT_EQ(Player()->GetResidueTime(), 300);   // closing leaves the wait as it is
    EXPECT_TRUE(Frozen(UIPanel::UIActivityError));
}

TEST_F(CoolDownScreen, AWatchedAdSkipsTheWaitAndStartsTheRound) {
    struct Case {
        InterestEnum interest;
        const char* event;
    };
    // Each kind of round reports its own event, so the count for an event is 1 in both cases,
    // while the number of Activity messages goes from 1 to 2.
    const Case cases[] = {{InterestEnum::Money, GADotID::ActivityCoinVideo},
                          {InterestEnum::Strengthen, GADotID::ActivityMaterialsVideo}};
    StartAds();
    int rounds = 0;
    for (const Case& c : cases) {
        // The second case runs on the screen the first one left frozen, so it also shows that a
        // reopened screen takes an ad press.
        Player()->interestData.interest = static_cast<int>(c.interest);
        Player()->SetResidueTime(600);
        Open<UIActivityErrorView>(UIPanel::UIActivityError);
        // Set well above the limit checked below. Passing time could only raise the value, so a
        // result under 10 means it was set back.
        SDKManager::Initial()->sdkTime = 50.0f;
        PressUnder(kAdButton);
        WatchToTheEnd();
        ++rounds;
        EXPECT_EQ(Sent(c.event), 1) << c.event;
        EXPECT_EQ(Player()->GetResidueTime(), 0);
        EXPECT_EQ(activity.count, rounds);
        EXPECT_LT(SDKManager::Initial()->sdkTime, 10.0f);   // the interstitial clock restarted
        EXPECT_TRUE(Frozen(UIPanel::UIActivityError));
    }
}

} // namespace
