/*
 * Exercises the desktop ad mediation, first alone and then as an overlay inside a scene. Load,
 * show, click and close calls act on the mediation, but what they report waits for a tick, which
 * hands it to the listeners; these write text lines that the tests compare in order. The first
 * group ticks by hand, while the second gives the mediation to the host, whose overlay node ticks
 * it, takes the pointer and draws it. A show needs a finished load before it and uses that ad up,
 * so tests load again between shows.
 */
#include "SceneFixture.h"

#include "runtime/host/AdMediation.h"
#include "runtime/host/AdOverlay.h"
#include "runtime/host/DesktopAdMediation.h"
#include "runtime/input/Input.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Unit ids handed to the load and show calls. An empty id fails the load with InvalidAdUnit, as
// the start test checks.
constexpr const char* Inter = "a1b2c3d4e5f60002";
constexpr const char* Reward = "a1b2c3d4e5f60003";
constexpr const char* Banner = "a1b2c3d4e5f60001";

// Every report of both units, as "kind unit [detail]", in delivery order.
struct Reports {
    // Shared by the listeners of both formats, so the order between an interstitial's and a
    // rewarded ad's reports can be checked too.
    std::vector<std::string> lines;

    // Builds a listener whose callbacks add a line that starts with the given format. They capture
    // this object by pointer, so it must stay in place for as long as the mediation may deliver
    // reports.
    rt::AdUnitListener Listener(const std::string& format) {
        rt::AdUnitListener l;
        l.loaded = [this, format](const std::string&) { lines.push_back(format + " loaded"); };
        l.loadFailed = [this, format](const std::string&, int code) {
            lines.push_back(format + " loadFailed " + std::to_string(code));
        };
        l.displayed = [this, format](const std::string&) { lines.push_back(format + " displayed"); };
        l.displayFailed = [this, format](const std::string&, int code) {
            lines.push_back(format + " displayFailed " + std::to_string(code));
        };
        l.clicked = [this, format](const std::string&) { lines.push_back(format + " clicked"); };
        l.hidden = [this, format](const std::string&) { lines.push_back(format + " hidden"); };
        l.rewardReceived = [this, format](const std::string&, const std::string& label, int amount) {
            lines.push_back(format + " earned " + label + " " + std::to_string(amount));
        };
        return l;
    }
    // Hands over the lines so far and leaves the list empty, so that the next check sees just the
    // reports made since this one.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

using Lines = std::vector<std::string>;

// A started desktop mediation, ticked by hand in steps of one frame.
class DesktopAds : public ::testing::Test {
protected:
    // Brings the SDK up with a key but does not tick, so "sdk up" is still waiting when a test
    // begins. Ads close by themselves here unless a test turns that off.
    void SetUp() override {
        // Input state is global and a shown ad captures the pointer, so it is cleared on both
        // sides of a test to keep a capture from reaching the next one.
        rt::Input::Reset();
        ads.SetAutoCloseByDefault(true);
        ads.SetSdkKey("key");
        ads.InitializeSdk([this] { reports.lines.push_back("sdk up"); });
        ads.SetInterstitialListener(reports.Listener("inter"));
        ads.SetRewardedListener(reports.Listener("reward"));
    }
    void TearDown() override { rt::Input::Reset(); }

    void Seconds(float seconds) {
        // Rounds to the nearest whole frame: 0.1 s is 6 ticks. Plain truncation could lose a tick
        // when the float product falls just below a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            ads.Tick(1.0f / 60.0f);
        }
    }
    // Leaves both formats ready. The 0.05 s on top of the load time is 3 frames of margin, and the
    // load reports are dropped so that tests start with an empty list.
    void LoadBoth() {
        ads.LoadInterstitial(Inter);
        ads.LoadRewardedAd(Reward);
        Seconds(def.loadSeconds + 0.05f);
        reports.Take();
    }

    // Must stay declared before the mediation, which is constructed from it; members are
    // initialised in the order of declaration.
    rt::DesktopAdDef def;
    rt::DesktopAdMediation ads{def};
    Reports reports;
};

TEST_F(DesktopAds, LoadsFinishLaterAndEveryReportWaitsForATick) {
    ads.LoadRewardedAd(Reward);
    ads.LoadRewardedAd(Reward);   // one load per unit at a time
    EXPECT_FALSE(ads.IsRewardedAdReady(Reward));
    EXPECT_TRUE(reports.lines.empty());
    // Stops 0.1 s before the load is due. The next wait of 0.2 s crosses that point, so the two
    // checks bracket the load time.
    Seconds(def.loadSeconds - 0.1f);
    EXPECT_FALSE(ads.IsRewardedAdReady(Reward));
    EXPECT_EQ(reports.Take(), (Lines{"sdk up"}));
    Seconds(0.2f);
    EXPECT_TRUE(ads.IsRewardedAdReady(Reward));
    EXPECT_FALSE(ads.IsInterstitialReady(Reward));   // the unit belongs to the rewarded format
    EXPECT_EQ(reports.Take(), (Lines{"reward loaded"}));
    // The two load calls at the top made one load: the second came while the first was running.
    EXPECT_EQ(ads.LoadCount(), 1);

    // Showing an ad that is not loaded fails, and says so only on the next tick.
    ads.ShowInterstitial(Inter);
    EXPECT_EQ(ads.Showing(), nullptr);
    EXPECT_TRUE(reports.lines.empty());
    // A tick of no length delivers what is waiting without moving a load or an ad forward.
    ads.Tick(0.0f);
    EXPECT_EQ(reports.Take(), (Lines{"inter displayFailed " + std::to_string(rt::AdError::NotReady)}));
}

// A load that cannot start still answers through the listener, so a caller waiting for a report is
// not left hanging.
TEST(DesktopAdsStart, WithoutKeyOrUnitEveryLoadFails) {
    rt::DesktopAdMediation ads;
    Reports reports;
    ads.SetRewardedListener(reports.Listener("reward"));
    // With an empty key the start does not take, and the load fails as NotInitialized. A later
    // start with a real key on the same object does work.
    ads.SetSdkKey("");
    ads.InitializeSdk([] {});
    ads.LoadRewardedAd(Reward);
    ads.Tick(1.0f);
    EXPECT_EQ(reports.Take(), (Lines{"reward loadFailed " + std::to_string(rt::AdError::NotInitialized)}));
    EXPECT_FALSE(ads.IsInitialized());

    ads.SetSdkKey("key");
    ads.InitializeSdk([] {});
    ads.LoadRewardedAd("");
    ads.Tick(1.0f);
    EXPECT_EQ(reports.Take(), (Lines{"reward loadFailed " + std::to_string(rt::AdError::InvalidAdUnit)}));
    EXPECT_TRUE(ads.IsInitialized());
}

// What a shown ad reports, by format and outcome, and when it ends.
TEST_F(DesktopAds, ShownAdsReportByOutcome) {
    struct Case {
        const char* name;
        bool rewarded;
        // Empty means that no outcome is asked for, and the ad runs by the fixture's default of
        // closing itself at the end.
        std::optional<rt::AdOutcome> outcome;
        float endsAfter;   // s
        // For a rewarded ad watched to the end the reward must come before "hidden". One closed
        // early reports "hidden" alone.
        Lines atEnd;
    };
    const Case cases[] = {
        {"rewarded watched", true, std::nullopt, def.rewardedSeconds, {"reward earned reward 1", "reward hidden"}},
        {"rewarded ok", true, rt::AdOutcome::Watched, def.rewardedSeconds, {"reward earned reward 1", "reward hidden"}},
        {"rewarded closed early", true, rt::AdOutcome::ClosedEarly, def.earlyCloseSeconds, {"reward hidden"}},
        {"interstitial watched", false, std::nullopt, def.interstitialSeconds, {"inter hidden"}},
        {"interstitial closed early", false, rt::AdOutcome::ClosedEarly, def.earlyCloseSeconds, {"inter hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one mediation and the ad shown in the last one is used up, so load
        // again.
        LoadBoth();
        // The outcome goes in after the load and before the show, so that it applies to the ad
        // this case is about to start.
        if (c.outcome) ads.SetNextOutcome(*c.outcome);
        if (c.rewarded) ads.ShowRewardedAd(Reward); else ads.ShowInterstitial(Inter);

        ASSERT_NE(ads.Showing(), nullptr);
        // The capture begins within the show call, before a tick, although the "displayed" report
        // has to wait for one.
        EXPECT_EQ(rt::Input::PointerCapturedBy(), rt::DesktopAdMediation::OverlayName);
        EXPECT_FALSE(c.rewarded ? ads.IsRewardedAdReady(Reward) : ads.IsInterstitialReady(Inter));   // used up
        ads.Tick(0.0f);
        EXPECT_EQ(reports.Take(), (Lines{std::string(c.rewarded ? "reward" : "inter") + " displayed"}));

        // Checks the end from both sides: still showing 0.1 s before it is due, gone 0.1 s after.
        Seconds(c.endsAfter - 0.1f);
        EXPECT_NE(ads.Showing(), nullptr);
        EXPECT_TRUE(reports.lines.empty());
        Seconds(0.2f);
        EXPECT_EQ(ads.Showing(), nullptr);
        EXPECT_EQ(reports.Take(), c.atEnd);
        // The pointer is given back when the ad ends; an empty name means that nothing holds it.
        EXPECT_EQ(rt::Input::PointerCapturedBy(), "");
    }
}

TEST_F(DesktopAds, InAWindowTheViewerClosesItAfterTheCountdown) {
    // With this off, a finished ad stays on screen until it is closed.
    ads.SetAutoCloseByDefault(false);
    LoadBoth();
    ads.ShowRewardedAd(Reward);
    ads.ShowInterstitial(Inter);   // one full-screen ad at a time
    ads.Tick(0.0f);
    // The refused interstitial gets its own answer, AlreadyShowing, and leaves the rewarded ad
    // running.
    EXPECT_EQ(reports.Take(),
              (Lines{"reward displayed", "inter displayFailed " + std::to_string(rt::AdError::AlreadyShowing)}));

    Seconds(def.rewardedSeconds - 1.0f);
    // One second of the countdown is left, so Close refuses and returns false; the ad is still
    // there afterwards.
    EXPECT_FALSE(ads.Close());   // no close button yet
    // This goes 4 s past the end of the countdown, and the ad must not have closed by itself.
    Seconds(5.0f);
    ASSERT_NE(ads.Showing(), nullptr);   // waits for the viewer
    EXPECT_TRUE(ads.Showing()->Closable());
    ads.Click();
    // Closing after the countdown counts as watched: the reward is reported, then the end. The
    // click before it did not close the ad.
    EXPECT_TRUE(ads.Close());
    ads.Tick(0.0f);
    EXPECT_EQ(reports.Take(), (Lines{"reward clicked", "reward earned reward 1", "reward hidden"}));
}

// NoLoad applies once per format, both to ads that are already loaded and to loads that come
// later.
TEST_F(DesktopAds, NoLoadFailsTheNextLoadOfEachFormatOnce) {
    LoadBoth();
    ads.SetNextOutcome(rt::AdOutcome::NoLoad);
    // Loaded ads expire at once; their reloads are the loads that fail.
    EXPECT_FALSE(ads.IsRewardedAdReady(Reward));
    EXPECT_FALSE(ads.IsInterstitialReady(Inter));
    Seconds(def.loadSeconds + 0.05f);
    const std::string noFill = std::to_string(rt::AdError::NoFill);
    // The two loads end in the same tick, and the interstitial's report comes first.
    EXPECT_EQ(reports.Take(), (Lines{"inter loadFailed " + noFill, "reward loadFailed " + noFill}));

    ads.LoadRewardedAd(Reward);
    ads.LoadInterstitial(Inter);
    Seconds(def.loadSeconds + 0.05f);
    // Both failures are used up, so plain loads succeed again. The order is the same although the
    // rewarded load was asked for first.
    EXPECT_EQ(reports.Take(), (Lines{"inter loaded", "reward loaded"}));

    // Given while nothing is loaded, it waits for the next loads.
    ads.ShowRewardedAd(Reward);
    // Show both ads to their end, one after the other, so that nothing is loaded when the outcome
    // is given next.
    Seconds(def.rewardedSeconds + 0.1f);
    ads.ShowInterstitial(Inter);
    Seconds(def.interstitialSeconds + 0.1f);
    reports.Take();
    ads.SetNextOutcome(rt::AdOutcome::NoLoad);
    Seconds(2.0f);
    // Two idle seconds bring no report: with nothing loaded there is nothing to expire, and no
    // load is started.
    EXPECT_TRUE(reports.lines.empty());
    ads.LoadRewardedAd(Reward);
    Seconds(def.loadSeconds + 0.05f);
    ads.LoadInterstitial(Inter);
    Seconds(def.loadSeconds + 0.05f);
    // The loads run one after the other this time. The rewarded failure does not use up the one
    // kept for the interstitial.
    EXPECT_EQ(reports.Take(), (Lines{"reward loadFailed " + noFill, "inter loadFailed " + noFill}));
}

// The overlay in a scene: it ticks the mediation, takes the pointer, and draws on top.
class AdOverlayScene : public SceneFixture {
protected:
    // Puts a started mediation behind the host with a banner created but not shown. The 40 frames
    // at the end let the overlay tick the rewarded load to its finish, so tests begin with an ad
    // ready.
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Input::Reset();
        // The same size as the surface in Render and the layouts the tests compute, so that layout
        // positions are also pixel positions.
        rt::Screen::width = 540;
        rt::Screen::height = 960;
        auto owned = std::make_unique<rt::DesktopAdMediation>();
        // Keep a plain pointer before ownership moves to the host; after the move the local owner
        // is empty.
        ads = owned.get();
        rt::AdMediation::SetHost(std::move(owned));
        ads->SetAutoCloseByDefault(false);
        ads->SetSdkKey("key");
        ads->InitializeSdk([] {});
        ads->SetRewardedListener(reports.Listener("reward"));
        ads->CreateBanner(Banner, rt::BannerPosition::BottomCenter);
        ads->SetBannerBackgroundColor(Banner, rt::Color{1, 1, 1, 1});
        ads->LoadRewardedAd(Reward);
        Step(40);
    }
    void TearDown() override {
        rt::Input::Reset();
        SceneFixture::TearDown();
    }

    // The frame as RGBA bytes, drawn like a screenshot.
    std::vector<Uint8> Render() {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        // The inner block ends the wrapper's life before the SDL renderer it was built on is
        // destroyed.
        SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
        {
            rt::Renderer renderer(soft);
            scene->System<rt::RenderServer>().Render(renderer);
            SDL_RenderPresent(soft);
        }
        SDL_DestroyRenderer(soft);
        // Copies the pixels before the surface is freed, since they belong to it. The row length
        // is kept as well, because a row may be longer than 540 * 4 bytes.
        std::vector<Uint8> pixels(static_cast<Uint8*>(surface->pixels),
                                  static_cast<Uint8*>(surface->pixels) + surface->pitch * surface->h);
        pitch = surface->pitch;
        SDL_FreeSurface(surface);
        return pixels;
    }
    SDL_Color Pixel(const std::vector<Uint8>& frame, float x, float y) const {
        // Cuts the coordinates to whole pixels before multiplying. A fraction left in y would
        // otherwise shift the offset by part of a row.
        const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
        return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
    }
    // Down and up arrive in the same frame, and the step lets the overlay handle them. Beginning a
    // new input frame afterwards keeps this press from mixing with the next.
    void Press(rt::Vec2 at) {
        rt::Input::PushPointer({rt::Input::PointerPhase::Down, at, 0});
        rt::Input::PushPointer({rt::Input::PointerPhase::Up, at, 0});
        Step();
        rt::Input::BeginFrame();
    }

    // Owned by the host, not by the fixture.
    rt::DesktopAdMediation* ads = nullptr;
    Reports reports;
    int pitch = 0;
};

TEST_F(AdOverlayScene, TicksWithRealTimeWhileTheGameIsPaused) {
    ASSERT_NE(scene->FindRoot(rt::DesktopAdMediation::OverlayName), nullptr);
    EXPECT_TRUE(ads->IsRewardedAdReady(Reward));
    ads->ShowRewardedAd(Reward);
    rt::Time::timeScale = 0.0f;   // what the game does while an ad shows
    Step(60 * 3);
    ASSERT_NE(ads->Showing(), nullptr);
    // 180 frames make 3 s of real time. If the overlay used scaled time, the ad would stand at 0
    // and never end while the game is paused.
    EXPECT_NEAR(ads->Showing()->elapsed, 3.0f, 0.05f);
}

// The banner takes the same share of the height at every shape of frame (50 of 320 points of a
// portrait width), so a landscape window's banner does not grow over the buttons above it.
TEST(AdOverlayLayout, BannerKeepsAPhonesShareOfTheHeight) {
    struct Case {
        int w, h;
        float bannerH;
    };
    // The heights fit the smaller of the width and 9/16 of the height, times 50/320, rounded. For
    // 1080x2340 the width counts: 168.75 becomes 169. For 1600x900 the height does: 506.25 wide
    // gives 79.1, so 79, the same as for 900x900.
    for (const Case c : {Case{540, 960, 84}, Case{1080, 2340, 169}, Case{1600, 900, 79}, Case{900, 900, 79}}) {
        const rt::AdOverlayLayout layout = rt::AdOverlayLayout::For(c.w, c.h);
        EXPECT_FLOAT_EQ(layout.banner.h, c.bannerH) << c.w << "x" << c.h;
        // The strip ends exactly at the lower edge of the frame.
        EXPECT_FLOAT_EQ(layout.banner.y + layout.banner.h, static_cast<float>(c.h)) << c.w << "x" << c.h;
    }
}

TEST_F(AdOverlayScene, TakesThePointerAndOnlyTheCloseButtonEndsTheAd) {
    ads->ShowRewardedAd(Reward);
    const rt::AdOverlayLayout layout = rt::AdOverlayLayout::For(540, 960);
    // The middle of the close button, pressed once too early and once in time.
    const rt::Vec2 close{layout.close.x + layout.close.w / 2, layout.close.y + layout.close.h / 2};

    // Nothing under the overlay sees a press, and the driver's taps are refused.
    rt::Input::PushPointer({rt::Input::PointerPhase::Down, {20, 20}, 0});
    // The press went to the overlay, so the game sees neither a sample nor a held pointer.
    EXPECT_TRUE(rt::Input::PointerSamples().empty());
    EXPECT_FALSE(rt::Input::PointerHeld());
    rt::Input::BeginFrame();

    Press(close);   // the countdown is still running: no close button yet
    ASSERT_NE(ads->Showing(), nullptr);
    // Steps through the full countdown, after which the button counts.
    Step(60 * static_cast<int>(ads->Def().rewardedSeconds));
    ASSERT_TRUE(ads->Showing()->Closable());
    reports.Take();
    // A press on the card, away from the close button, is reported as a click and leaves the ad
    // open.
    Press({layout.card.x + 10, layout.card.y + 10});
    EXPECT_EQ(reports.Take(), (Lines{"reward clicked"}));
    Press(close);
    EXPECT_EQ(ads->Showing(), nullptr);
    EXPECT_EQ(reports.Take(), (Lines{"reward earned reward 1", "reward hidden"}));
    EXPECT_EQ(rt::Input::PointerCapturedBy(), "");
    // The same press as at the start now reaches the game, since the capture has ended.
    rt::Input::PushPointer({rt::Input::PointerPhase::Down, {20, 20}, 0});
    EXPECT_EQ(rt::Input::PointerSamples().size(), 1u);
}

TEST_F(AdOverlayScene, DrawsTheBannerStripAndTheAdOverEverything) {
    const rt::AdOverlayLayout layout = rt::AdOverlayLayout::For(540, 960);
    const float midX = 270;
    const float bannerY = layout.banner.y + layout.banner.h * 0.5f;
    std::vector<Uint8> frame = Render();
    EXPECT_NE(Pixel(frame, midX, bannerY).r, 255);   // created, not shown

    ads->ShowBanner(Banner);
    frame = Render();
    // A spot near the lower right of the strip: x is 459, and y is 876 + 42 + 33.6, so row 951 of
    // 960. White is the background colour set for the banner in SetUp.
    const SDL_Color white = Pixel(frame, midX * 1.7f, bannerY + layout.banner.h * 0.4f);
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.g, 255);
    EXPECT_EQ(white.b, 255);
    EXPECT_LT(Pixel(frame, midX, layout.banner.y - 5).r, 100);   // above it, the game's background

    ads->ShowRewardedAd(Reward);
    frame = Render();
    // The dark backdrop covers the screen, banner included; the card is the rewarded gold.
    const SDL_Color backdrop = Pixel(frame, 5, 5);
    EXPECT_LT(backdrop.r, 40);
    // The same spot that was white a moment ago is now dark, so the ad is drawn after the banner.
    EXPECT_LT(Pixel(frame, midX * 1.7f, bannerY + layout.banner.h * 0.4f).r, 40);
    const SDL_Color card = Pixel(frame, layout.card.x + 4, layout.card.y + 4);
    EXPECT_GT(card.r, 200);
    EXPECT_GT(card.g, 140);
    EXPECT_LT(card.b, 80);
}

// The driver sets the outcome of the next ad by command, and its taps on nodes are refused while
// an ad holds the pointer.
TEST_F(AdOverlayScene, DriverDecidesTheNextAdAndTapsAreCoveredMeanwhile) {
    rt::App& app = *SceneFixture::app;   // the fixture's app, whose scene holds the ads
    std::ostringstream out;

    // Check looks at the words of a command without running it, and an empty string means that it
    // is accepted. A wrong outcome and a missing "next" get the same usage text.
    EXPECT_EQ(rt::Driver::Check({"ad", "next", "ok"}), "");
    EXPECT_EQ(rt::Driver::Check({"ad", "next", "noload"}), "");
    EXPECT_EQ(rt::Driver::Check({"ad", "next", "maybe"}), "expected: ad next ok|fail|noload");
    EXPECT_EQ(rt::Driver::Check({"ad", "ok"}), "expected: ad next ok|fail|noload");

    reports.Take();
    ASSERT_EQ(rt::Driver::Run(app, {"ad", "next", "fail"}, out), "");
    ads->ShowRewardedAd(Reward);
    ASSERT_NE(ads->Showing(), nullptr);
    // "fail" stands for an ad that is closed early, so it will end without a reward.
    EXPECT_EQ(ads->Showing()->outcome, rt::AdOutcome::ClosedEarly);

    app.GetScene().CreateNode("Button");
    EXPECT_EQ(rt::Driver::Run(app, {"tap", "Button"}, out), "Button is covered by AdOverlay");
    // The early close happens by itself although the fixture turned automatic closing off.
    Step(60 * 2);
    EXPECT_EQ(ads->Showing(), nullptr);
    EXPECT_EQ(reports.Take(), (Lines{"reward displayed", "reward hidden"}));
    // The bare node may be refused for some other reason, so the check is just that the overlay is
    // no longer the one given.
    EXPECT_NE(rt::Driver::Run(app, {"tap", "Button"}, out), "Button is covered by AdOverlay");

    // A driver-decided ok closes itself at the end even with a window's default.
    ASSERT_EQ(rt::Driver::Run(app, {"ad", "next", "ok"}, out), "");
    // The first ad was used up by its show, so another must be loaded before "ok" can be tried.
    ads->LoadRewardedAd(Reward);
    Step(40);
    ads->ShowRewardedAd(Reward);
    // Two frames past the full length, so that rounding in the summed frame times cannot leave the
    // ad just short of its end.
    Step(60 * static_cast<int>(ads->Def().rewardedSeconds) + 2);
    EXPECT_EQ(ads->Showing(), nullptr);
    app.Leave();
}

} // namespace
