/*
 * Tests how AdUtils retries failed loads, rechecks a loaded reward ad, tracks the banner and
 * recovers from an ad that cannot be displayed. Fake players record what they are asked to do, and
 * Run feeds AdUpDate small fixed steps, so no real time has to pass. The last test puts the fake
 * one level lower, under MaxAdPlayer, to cover the way from a display failure back to the resume
 * callback. AdUtils keeps its state in statics, so the fixture resets before and after each test.
 */
#include "runtime/core/ProcessReset.h"
#include "game/services/AdUtils.h"
#include "game/services/IADPlayer.h"
#include "game/services/MaxAdPlayer.h"
#include "runtime/core/Time.h"
#include "runtime/host/AdMediation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A network binding that fails every load it is asked for, and says so at once.
class FailingPlayer : public IADPlayer {
public:
    void Init(bool) override {}
    bool LoadRewardAD() override {
        rewardLoadsAt.push_back(clock);
        // The error arrives from inside the load call, so AdUtils has to cope with it before
        // LoadRewardAD returns.
        AdUtils::OnLoadRewardAdError();
        return false;
    }
    void ShowRewardAD(int) override {}
    void CheckRewardAD() override {
        ++checks;
        // A check that finds no ad is reported as a load error, which is what leads AdUtils to
        // load again.
        if (!rewardReady) AdUtils::OnLoadRewardAdError();
    }
    void LoadFullScreenAD() override {
        fullLoadsAt.push_back(clock);
        AdUtils::OnLoadFullAdError();
    }
    void ShowFullScreenAD() override {}
    void ShowSplash() override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}

    float clock = 0.0f;   // s
    std::vector<float> rewardLoadsAt;
    std::vector<float> fullLoadsAt;
    bool rewardReady = false;
    int checks = 0;
};

class AdUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { rt::ProcessReset::RunAll(); }
    void TearDown() override { rt::ProcessReset::RunAll(); }

    // Frames of 1/64 s (exact in binary, so the retry moments are exact too).
    void Run(float seconds) {
        // The frame count is cut to a whole number: 29.9 s gives 1913 frames, about 29.89 s.
        for (int i = 0; i < static_cast<int>(seconds * 64.0f); ++i) {
            // The clock moves first, so a load started by this update is stamped with the time of
            // the same frame.
            player.clock += kFrame;
            AdUtils::AdUpDate(kFrame);
        }
    }

    static constexpr float kFrame = 1.0f / 64.0f;
    FailingPlayer player;
};

TEST_F(AdUtilsTest, FailedLoadsBackOffToOneAttemptEvery64Seconds) {
    player.rewardReady = true;   // keeps the 30 s readiness check (tested below) out of the count
    AdUtils::Init(&player, false, [] {}, [] {}, [] {});
    // The nine loads compared below span 254 s of delays plus eight frames, well within 400 s.
    Run(400.0f);
    // Each retry comes one frame after its delay has run out.
    const std::vector<float> gaps = {2, 4, 8, 16, 32, 64, 64, 64};
    for (const std::vector<float>* loads : {&player.rewardLoadsAt, &player.fullLoadsAt}) {
        ASSERT_GE(loads->size(), gaps.size() + 1);
        for (size_t i = 0; i < gaps.size(); ++i) {
            EXPECT_FLOAT_EQ((*loads)[i + 1] - (*loads)[i], gaps[i] + kFrame) << "after failure " << i + 1;
        }
    }
    EXPECT_FALSE(AdUtils::RewardVideoAdLoaded);

    // One success resets the back-off: the next failure waits 2 s again.
    AdUtils::LoadRewardVideoAdScc();
    AdUtils::LoadFullScreenAdScc();
    EXPECT_TRUE(AdUtils::RewardVideoAdLoaded);
    // The delay had grown to 64 s by now, so the 2 s expected below shows that the success reset
    // it.
    AdUtils::OnLoadRewardAdError();
    AdUtils::OnLoadFullAdError();
    EXPECT_FLOAT_EQ(AdUtils::rewardRetryTime, 2.0f);
    EXPECT_FLOAT_EQ(AdUtils::fullRetrytime, 2.0f);
}

TEST_F(AdUtilsTest, TheReadinessCheckEvery30SecondsTurnsAStaleAdIntoAReload) {
    AdUtils::Init(&player, false, [] {}, [] {}, [] {});
    AdUtils::LoadRewardVideoAdScc();
    // Cleared by hand, so the scenario starts from a loaded ad with no failed load pending.
    AdUtils::LoadRewardAdError = false;
    player.rewardReady = true;
    // This stops just short of 30 s; the 12 frames of the next Run bring the total to about 30.08
    // s, so exactly one check falls due.
    Run(29.9f);
    EXPECT_EQ(player.checks, 0);
    Run(0.2f);
    EXPECT_EQ(player.checks, 1);
    EXPECT_TRUE(AdUtils::RewardVideoAdLoaded);   // still ready: nothing to do

    player.rewardReady = false;   // the ad expired inside the network
    const size_t loadsBefore = player.rewardLoadsAt.size();
    Run(30.0f);
    EXPECT_EQ(player.checks, 2);
    EXPECT_FALSE(AdUtils::RewardVideoAdLoaded);
    // The failed check starts a 2 s delay, and these 134 frames, about 2.09 s, are enough for it
    // to run out and the reload to follow.
    Run(2.1f);
    EXPECT_GT(player.rewardLoadsAt.size(), loadsBefore);
}

TEST_F(AdUtilsTest, BannerShowsOnceAndHidesOnlyWhenShown) {
    struct BannerPlayer : FailingPlayer {
        void ShowBanner() override { ++shows; }
        void HideBanner() override { ++hides; }
        int shows = 0;
        int hides = 0;
    } banner;
    AdUtils::Init(&banner, false, [] {}, [] {}, [] {});
    // A hide before the first show must not reach the player, so hides is still expected to be 0
    // after both shows.
    AdUtils::HideBanner();
    AdUtils::ShowBanner();
    AdUtils::ShowBanner();
    EXPECT_EQ(banner.shows, 1);
    EXPECT_EQ(banner.hides, 0);
    AdUtils::HideBanner();
    AdUtils::HideBanner();
    EXPECT_EQ(banner.hides, 1);
}

// A mediation that has an ad ready but cannot put it on screen.
class UnshowableAds : public rt::AdMediation {
public:
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk(std::function<void()>) override {}
    bool IsInitialized() const override { return true; }
    void SetInterstitialListener(rt::AdUnitListener l) override { inter = std::move(l); }
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return true; }
    // The failure is queued and not reported at once, so the test can see the game paused first.
    // The id is captured by copy because the report runs after this call has returned.
    void ShowInterstitial(const std::string& id) override { failedShows.push_back([this, id] { inter.displayFailed(id, -1); }); }
    void SetRewardedListener(rt::AdUnitListener l) override { rewarded = std::move(l); }
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return true; }
    void ShowRewardedAd(const std::string& id) override { failedShows.push_back([this, id] { rewarded.displayFailed(id, -1); }); }
    void CreateBanner(const std::string&, rt::BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, const rt::Color&) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}

    void Deliver() {
        for (const auto& report : failedShows) report();
        failedShows.clear();
    }

    rt::AdUnitListener inter;
    rt::AdUnitListener rewarded;
    std::vector<std::function<void()>> failedShows;
};

TEST_F(AdUtilsTest, AnAdThatFailsToDisplayResumesTheGameAndIsReloaded) {
    UnshowableAds sdk;
    MaxAdPlayer max(&sdk);
    bool paused = false;
    int paid = 0;
    AdUtils::Init(&max, false, [] {}, [&paused] { paused = true; }, [&paused] { paused = false; });
    AdUtils::LoadRewardVideoAdScc();

    AdUtils::ShowFullAd();
    EXPECT_TRUE(paused);
    sdk.Deliver();
    EXPECT_FALSE(paused);
    EXPECT_TRUE(AdUtils::LoadFullAdError);

    AdUtils::ShowRewardAd(2, [&paid] { ++paid; });
    EXPECT_TRUE(paused);
    sdk.Deliver();
    EXPECT_FALSE(paused);
    EXPECT_FALSE(AdUtils::RewardVideoAdLoaded);
    // One more update after the failure shows that the reward is not paid late either.
    AdUtils::AdUpDate(0.1f);
    EXPECT_EQ(paid, 0);
}

} // namespace
