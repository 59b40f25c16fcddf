#pragma once

#include "runtime/core/Handle.h"
#include "runtime/host/AdMediation.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class AdOverlay;

// How the desktop stand-in behaves. Every time is unscaled (real frame time), since the game's
// clock stands still while an ad shows.
struct DesktopAdDef {
    float initSeconds = 0.2f;            // seconds until the SDK reports itself up
    float loadSeconds = 0.5f;            // seconds a load takes
    float interstitialSeconds = 5.0f;    // countdown before the close button shows
    float rewardedSeconds = 15.0f;       // countdown before the reward is earned and close shows
    float earlyCloseSeconds = 1.0f;      // `ClosedEarly`: the viewer gives up after this long
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
};

// What happens to the next ad, as the automation driver decides it (`ad next ok|fail|noload`).
enum class AdOutcome {
    Watched,       // ok: watched to the end (closes itself when headless or driver-decided)
    ClosedEarly,   // fail: shown, then closed before the end; a rewarded ad pays nothing
    NoLoad,        // noload: the next load of each full-screen unit fails
};

// The desktop host's mediation: ads drawn by the game window itself. Loads finish after
// loadSeconds; a shown ad covers the screen (AdOverlay) with a countdown and, once it ends, a
// close button, and takes the pointer while it shows. The banner is a strip at the bottom.
// It ticks through an AdOverlay node that it puts into the current scene.
class DesktopAdMediation : public AdMediation {
public:
    enum class Format { Interstitial, Rewarded };

    // The ad on screen.
    struct ShowingAd {
        Format format = Format::Interstitial;
        std::string adUnitId;
        AdOutcome outcome = AdOutcome::Watched;
        bool autoClose = false;     // closes itself at the end of the countdown
        float elapsed = 0.0f;       // seconds on screen
        float duration = 0.0f;      // the countdown, seconds
        bool Closable() const { return elapsed >= duration; }
        float SecondsLeft() const { return duration > elapsed ? duration - elapsed : 0.0f; }
    };

    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background{1.0f, 1.0f, 1.0f, 1.0f};
        bool visible = false;
    };

    explicit DesktopAdMediation(DesktopAdDef def = {});
    ~DesktopAdMediation() override;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized; }

    void SetInterstitialListener(AdUnitListener listener) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void SetRewardedListener(AdUnitListener listener) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    // Advances the SDK start, loads and the ad on screen by `seconds` of real time, then delivers
    // the callbacks that are due. The overlay node calls it every frame.
    void Tick(float seconds);

    // The viewer presses the close button; false (nothing happens) while the countdown runs.
    bool Close();
    // The viewer taps the ad itself (the `clicked` report).
    void Click();

    // The next shown ad gets `outcome` (Watched, ClosedEarly); NoLoad makes the next load of
    // each full-screen format fail, and an ad already loaded expires so that its reload fails.
    void SetNextOutcome(AdOutcome outcome);
    // Without a decided outcome, does a watched ad close itself at the end (true headless)?
    void SetAutoCloseByDefault(bool autoClose) { autoCloseByDefault = autoClose; }

    const ShowingAd* Showing() const { return showing ? &*showing : nullptr; }
    const Banner* FindBanner(const std::string& adUnitId) const;
    // The banner strip on screen, if any.
    const Banner* VisibleBanner() const;
    const DesktopAdDef& Def() const { return def; }
    // Loads started so far (tests follow the back-off with it).
    int LoadCount() const { return loadCount; }

    // The name the overlay node and the pointer capture go by.
    static constexpr const char* OverlayName = "AdOverlay";

private:
    enum class Stage { Empty, Loading, Ready };
    struct Unit {
        Format format = Format::Interstitial;
        Stage stage = Stage::Empty;
        float loadTimer = 0.0f;
    };

    void Load(Format format, const std::string& adUnitId);
    bool IsReady(Format format, const std::string& adUnitId) const;
    void Show(Format format, const std::string& adUnitId);
    void Finish(bool rewarded);
    void Post(std::function<void()> callback);
    const AdUnitListener& ListenerOf(Format format) const;
    bool& FailNextLoad(Format format);
    void EnsureOverlay();

    DesktopAdDef def;
    bool hasKey = false;
    bool initStarted = false;
    bool initialized = false;
    float initTimer = 0.0f;
    std::function<void()> onInitialized;
    AdUnitListener interstitialListener;
    AdUnitListener rewardedListener;
    std::map<std::string, Unit> units;
    std::map<std::string, Banner> banners;
    std::optional<ShowingAd> showing;
    std::optional<AdOutcome> nextShowOutcome;
    bool failNextInterstitialLoad = false;
    bool failNextRewardedLoad = false;
    bool autoCloseByDefault = false;
    int loadCount = 0;
    std::vector<std::function<void()>> pending;   // callbacks waiting for the next Tick
    Handle<AdOverlay> overlay;
};

} // namespace rt
