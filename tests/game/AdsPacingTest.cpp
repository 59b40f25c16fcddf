/*
 * Drives SDKManager through simulated frames to check when the banner, interstitials and rewarded
 * ads appear, what a rewarded ad pays and which analytics events go out. A request shows its ad
 * within the call, while the ad host's callbacks only set flags; the AdTicker on the main node
 * turns these into payouts and a resumed game on the next frame. This is why many checks come one
 * Step after an ad has closed. The pointers to the ad and analytics hosts are borrowed, so a test
 * that installs new hosts must also reassign them.
 */
#include "AdsFixture.h"

#include "game/save/Escaping.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AdUtils.h"
#include "game/services/AudioManager.h"
#include "game/services/GADimensionality.h"
#include "game/services/GAManager.h"
#include "game/services/StartAdsAndAnalytics.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"

#include <vector>

// Stands in for the error screen, so that its opening can be seen.
class AdsTestErrorScreen : public UIBase {};
// Registration lets the JSON template in the error screen test name this type as a string.
RT_REGISTER_COMPONENT(AdsTestErrorScreen);

namespace adstest {
namespace {

using Format = rt::DesktopAdMediation::Format;

// ---- start-up ----------------------------------------------------------------------------------

TEST_F(AdsFixture, StartUpChoosesThePacingByGroupAndPlayDay) {
    // One start-up and the pacing expected from it. The first row is the only one with isCustoms
    // false, and it has no fight count.
    struct Case {
        int group;
        int day;
        bool isCustoms;
        int count;
        bool isInterval;
        float negative;
        const char* dimension02;
    };
    const Case cases[] = {
        {1, 1, false, 0, false, 40.0f, "textA"},
        {1, 2, true, 3, true, 80.0f, "textA"},
        {2, 1, true, 3, false, 80.0f, "textB"},
        {2, 2, true, 2, false, 80.0f, "textB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group) + ", day " + std::to_string(c.day));
        // Every row acts as a new process, so no manager state carries over. The stored play day
        // is deleted separately, and both hosts are installed again below.
        rt::ProcessReset::RunAll();
        rt::Prefs::DeleteKey(GAManager::DimensionalityKey);
        if (c.day == 2) {   // first played yesterday
            // The record says one play day, last counted on 9 March. The simulated clock stands at
            // 10 March, so start-up raises the count to 2 and reports day2. Despite its name,
            // Deserialization turns the object into text here.
            rt::Prefs::SetString(GAManager::DimensionalityKey,
                                 Escaping::Deserialization(GADimensionality{1, 20240309}));
        }
        auto owned = std::make_unique<rt::DesktopAdMediation>();
        ads = owned.get();
        rt::AdMediation::SetHost(std::move(owned));
        // SetHost takes ownership on the next line; the raw pointer is kept only to read the
        // results.
        analytics = new rt::DesktopAnalytics((dir / "analytics.jsonl").string());
        rt::Analytics::SetHost(std::unique_ptr<rt::Analytics>(analytics));
        // The group has to be set before start-up, because the pacing is chosen from it there.
        PlayerDataManager::Initial()->testToSdjust.toSdjust = c.group;

        SDKManager* sdk = StartAds();
        StartAdsAndAnalytics(*main->GetComponent<AdTicker>());
        EXPECT_EQ(sdk->isCustoms, c.isCustoms);
        EXPECT_EQ(sdk->count, c.count);
        EXPECT_EQ(sdk->isInterval, c.isInterval);
        EXPECT_FLOAT_EQ(sdk->negative, c.negative);
        EXPECT_EQ(analytics->Summary()["dimension02"], c.dimension02);
        // Sent counts the lines this host holds in memory, so it reads 1 in every row although the
        // rows share one file.
        EXPECT_EQ(Sent("zorvik_enter"), 1);

        // The banner and dimension 1 wait 1.5 s.
        Seconds(1.4f);
        EXPECT_EQ(ads->VisibleBanner(), nullptr);
        EXPECT_TRUE(analytics->Summary()["dimension01"].is_null());
        // 1.4 s is 84 frames and 0.2 s is 12, so the checks sit at frames 84 and 96, on either
        // side of the 90 that make 1.5 s.
        Seconds(0.2f);
        ASSERT_NE(ads->VisibleBanner(), nullptr);
        EXPECT_EQ(analytics->Summary()["dimension01"], "day" + std::to_string(c.day));
        // The scene outlives the row, so work still scheduled on it is dropped before the next
        // start-up.
        scene->GetScheduler().Clear();
    }
}

TEST_F(AdsFixture, RemovedAdsMeanNoBannerNoInterstitialButRewardedStillPays) {
    PlayerDataManager::Initial()->data.isAdv = true;
    PlayerDataManager::Initial()->testToSdjust.toSdjust = 2;
    SDKManager* sdk = StartAds();
    StartAdsAndAnalytics(*main->GetComponent<AdTicker>());
    Seconds(3.0f);
    EXPECT_EQ(ads->VisibleBanner(), nullptr);
    // The play-day dimension stays unset along with the banner, even after twice the usual wait.
    EXPECT_TRUE(analytics->Summary()["dimension01"].is_null());

    // Group 2 on its first day shows an interstitial every third fight, so six fights would bring
    // two if ads had not been removed.
    for (int fight = 0; fight < 6; ++fight) {
        sdk->ShowFullAd();
        EXPECT_EQ(ads->Showing(), nullptr);
    }
    EXPECT_EQ(Sent("table_plaque"), 0);

    int paid = 0;
    sdk->ShowRewardAd([&paid] { ++paid; });
    EXPECT_TRUE(Showing(Format::Rewarded));
    WatchToTheEnd();
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsFixture, BuyingTheRemovalOfAdsHidesTheBannerForGood) {
    PlayerDataManager::Initial()->testToSdjust.toSdjust = 2;
    SDKManager* sdk = StartAds();
    StartAdsAndAnalytics(*main->GetComponent<AdTicker>());
    Seconds(2.0f);
    ASSERT_NE(ads->VisibleBanner(), nullptr);
    PlayerDataManager::Initial()->BuyAdv();
    // No frame runs between the purchase and this check, so BuyAdv itself must hide the banner.
    EXPECT_EQ(ads->VisibleBanner(), nullptr);
    // With a count of 1 every fight is due, so only the purchase can keep the interstitial away.
    sdk->ChangeCount(1, false);
    sdk->ShowFullAd();
    EXPECT_EQ(ads->Showing(), nullptr);
}

// ---- interstitial pacing -----------------------------------------------------------------------

TEST_F(AdsFixture, CountModeShowsAnInterstitialAfterTheRightFights) {
    struct Case {
        int count;
        bool isInterval;
        std::vector<int> shownAfter;   // fight numbers
    };
    // In the alternating row the gaps are 3, 2, 3, 2, 3, which gives fights 3, 5, 8, 10 and 13.
    // The other rows repeat one gap.
    const Case cases[] = {
        {3, true, {3, 5, 8, 10, 13}},      // group 1, later days
        {3, false, {3, 6, 9, 12}},         // group 2, first day
        {2, false, {2, 4, 6, 8, 10, 12}},  // group 2, later days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + (c.isInterval ? " alternating" : ""));
        rt::ProcessReset::RunAll();
        auto owned = std::make_unique<rt::DesktopAdMediation>();
        ads = owned.get();
        // The setting belongs to the host made in SetUp, so the replacement needs it too;
        // WatchToTheEnd counts on ads closing by themselves.
        ads->SetAutoCloseByDefault(true);
        rt::AdMediation::SetHost(std::move(owned));
        analytics = new rt::DesktopAnalytics((dir / "analytics.jsonl").string());
        rt::Analytics::SetHost(std::unique_ptr<rt::Analytics>(analytics));

        SDKManager* sdk = StartAds();
        sdk->ChangeCount(c.count, c.isInterval);
        std::vector<int> shown;
        for (int fight = 1; fight <= 13; ++fight) {
            sdk->ShowFullAd();
            if (Showing(Format::Interstitial)) shown.push_back(fight);
            // Runs after fights without an ad as well. The 3 s it adds let the next interstitial
            // load, since one that is due while none is loaded is skipped.
            WatchToTheEnd();
        }
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(Sent("table_plaque"), static_cast<int>(c.shownAfter.size()));
    }
}

TEST_F(AdsFixture, TimeModeCountsGameTimeSinceTheLastInterstitialOrRewardedRequest) {
    SDKManager* sdk = StartAds();   // 1 s of game time gone
    sdk->InitTime(40.0f);
    // Takes out the second spent in StartAds, so the times below count from zero.
    sdk->sdkTime = 0.0f;

    Seconds(30.0f);
    sdk->ShowFullAd();   // a fight won 30 s in
    EXPECT_EQ(ads->Showing(), nullptr);
    EXPECT_EQ(Sent("table_plaque"), 0);

    Seconds(15.0f);
    sdk->ShowFullAd();   // 45 s in
    EXPECT_TRUE(Showing(Format::Interstitial));
    EXPECT_EQ(Sent("table_plaque"), 1);
    WatchToTheEnd();   // the ad's own seconds stand still for the clock; 3 s of play after it

    Seconds(36.0f);
    sdk->ShowFullAd();   // 39 s since the last one
    EXPECT_EQ(ads->Showing(), nullptr);
    // The 3 s inside WatchToTheEnd and the 36 s above make 39, just under the limit of 40; these 2
    // s make 41.
    Seconds(2.0f);
    sdk->ShowFullAd();
    EXPECT_TRUE(Showing(Format::Interstitial));
    WatchToTheEnd();

    // A rewarded request restarts the clock, so no interstitial follows it closely.
    Seconds(40.0f);
    // By now 43 s have passed since the last interstitial, so another would be due without this
    // request.
    sdk->ShowRewardAd([] {});
    WatchToTheEnd();
    sdk->ShowFullAd();
    EXPECT_EQ(ads->Showing(), nullptr);
    EXPECT_EQ(Sent("table_plaque"), 2);
}

TEST_F(AdsFixture, AnInterstitialDueWhileNoneIsLoadedIsSkippedAndTheCountStartsAgain) {
    // Has to come before StartAds, because the first loads run inside it.
    ads->SetNextOutcome(rt::AdOutcome::NoLoad);
    SDKManager* sdk = StartAds();
    sdk->ChangeCount(2, false);
    sdk->ShowFullAd();
    sdk->ShowFullAd();   // due, but the load failed
    EXPECT_EQ(ads->Showing(), nullptr);
    // The event marks an interstitial falling due, not its display: one is sent although nothing
    // appeared.
    EXPECT_EQ(Sent("table_plaque"), 1);
    EXPECT_EQ(sdk->customsClearanceCount, 0);
    Seconds(3.0f);   // the retry loads one
    // The count restarted at 0, so this fight makes it 1 and the next makes it 2, when the ad is
    // due again.
    sdk->ShowFullAd();
    EXPECT_EQ(ads->Showing(), nullptr);
    sdk->ShowFullAd();
    EXPECT_TRUE(Showing(Format::Interstitial));
}

// ---- around every ad ---------------------------------------------------------------------------

TEST_F(AdsFixture, EveryAdPausesTheGameAndMutesTheMusicUntilItEnds) {
    rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
    PlayerDataManager::Initial()->SetGameAudio(true, AudioType::Music);
    Step();
    AudioManager* audio = AudioManager::Initial();
    audio->Init();
    rt::AudioSource* home = audio->GetSource(AudioSourcePanel::BackgroundMusic);
    rt::AudioSource* fight = audio->GetSource(AudioSourcePanel::BattleMusic);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(fight, nullptr);

    SDKManager* sdk = StartAds();
    // A count of 1 makes each ShowFullAd call show its ad at once.
    sdk->ChangeCount(1, false);
    struct Case {
        const char* name;
        bool rewarded;
        std::optional<rt::AdOutcome> outcome;
    };
    const Case cases[] = {
        {"interstitial", false, std::nullopt},
        {"rewarded watched", true, std::nullopt},
        {"rewarded closed early", true, rt::AdOutcome::ClosedEarly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value other than 1 proves that the earlier scale is put back, not simply set to normal
        // speed.
        rt::Time::timeScale = 0.5f;   // whatever the game ran at comes back afterwards
        if (c.outcome) ads->SetNextOutcome(*c.outcome);
        if (c.rewarded) sdk->ShowRewardAd([] {}); else sdk->ShowFullAd();
        ASSERT_NE(ads->Showing(), nullptr);
        EXPECT_EQ(rt::Time::timeScale, 0.0f);
        EXPECT_EQ(home->Volume(), 0.0f);
        EXPECT_EQ(fight->Volume(), 0.0f);

        const double gameTime = rt::Time::time;
        // The limit of 1800 frames, 30 s, turns an ad that never closes into a failed assertion
        // instead of an endless loop. WatchToTheEnd would not do here, as it plays on for 3 s and
        // game time would move.
        for (int i = 0; i < 60 * 30 && ads->Showing() != nullptr; ++i) Step();
        ASSERT_EQ(ads->Showing(), nullptr);
        EXPECT_EQ(rt::Time::time, gameTime);   // the game stood still throughout
        // Closing only sets flags; the scale and the volumes come back in the update of this
        // frame.
        Step();
        EXPECT_EQ(rt::Time::timeScale, 0.5f);
        EXPECT_FLOAT_EQ(home->Volume(), AudioManager::MusicVolume);
        EXPECT_FLOAT_EQ(fight->Volume(), AudioManager::MusicVolume);
        rt::Time::timeScale = 1.0f;
        Seconds(3.0f);
    }
}

// ---- rewarded ads ------------------------------------------------------------------------------

TEST_F(AdsFixture, ARewardedAdPaysOnceAndOnlyWhenWatchedToTheEnd) {
    SDKManager* sdk = StartAds();
    int paid = 0;
    sdk->ShowRewardAd([&paid] { ++paid; });
    ASSERT_TRUE(Showing(Format::Rewarded));
    Seconds(ads->Def().rewardedSeconds - 0.5f);
    EXPECT_EQ(paid, 0);
    while (ads->Showing() != nullptr) Step();
    EXPECT_EQ(paid, 0);   // the callbacks only set flags
    Step();
    EXPECT_EQ(paid, 1);   // paid from the frame's update
    EXPECT_EQ(rt::Time::timeScale, 1.0f);
    Seconds(5.0f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Sent("all_video"), 1);

    // Closed early: nothing is paid, the game goes on, and a new ad is loaded.
    EXPECT_TRUE(AdUtils::RewardVideoAdLoaded);
    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);
    // Adding 100 makes a wrong payment plain: the total would be 101 instead of 1.
    sdk->ShowRewardAd([&paid] { paid += 100; });
    WatchToTheEnd();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Sent("all_video"), 1);
    EXPECT_EQ(rt::Time::timeScale, 1.0f);
    EXPECT_TRUE(AdUtils::RewardVideoAdLoaded);
}

TEST_F(AdsFixture, OfTwoRequestsBeforeThePayoutOnlyTheSecondIsPaid) {
    SDKManager* sdk = StartAds();
    int first = 0;
    int second = 0;
    sdk->ShowRewardAd([&first] { ++first; });
    while (!AdUtils::reward) Step();   // the reward is reported; the payout waits for the next frame
    // The first callback has not run yet. The new request replaces it, so the pending reward goes
    // to the second one.
    sdk->ShowRewardAd([&second] { ++second; });
    Seconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsFixture, NoRewardedAdOpensTheErrorScreenAndReportsNovideoAtMostOnceAMinute) {
    UIManager::Initial()->m_Cache[UIPanel::UIError] =
        rt::Template::FromText(R"({"name": "UIError", "components": [{"type": "AdsTestErrorScreen"}]})", "UIError");
    ads->SetNextOutcome(rt::AdOutcome::NoLoad);
    SDKManager* sdk = StartAds();
    ASSERT_FALSE(AdUtils::RewardVideoAdLoaded);

    int paid = 0;
    sdk->ShowRewardAd([&paid] { ++paid; });
    EXPECT_EQ(ads->Showing(), nullptr);
    EXPECT_NE(UIManager::Initial()->Find(UIPanel::UIError), nullptr);
    EXPECT_EQ(Sent("novideo"), 0);   // less than a minute since start-up

    UIManager::Initial()->UIClosePanel(UIPanel::UIError);
    // Six frames add 0.1 s, taking the counter from 59.95 to 60.05, just past the minute. The
    // first request below then sends the event and the second falls inside the new minute.
    sdk->vidoFail = 59.95f;
    Step(6);
    sdk->ShowRewardAd([&paid] { ++paid; });
    sdk->ShowRewardAd([&paid] { ++paid; });
    EXPECT_EQ(Sent("novideo"), 1);
    Seconds(2.0f);
    EXPECT_EQ(paid, 0);
}

} // namespace
} // namespace adstest
