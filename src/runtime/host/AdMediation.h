#pragma once

#include "runtime/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {

// Error codes that come with load and display failures.
struct AdError {
    static constexpr int NoFill = 204;                 // the network had no ad to give
    static constexpr int NotInitialized = -5;          // no SDK key, or InitializeSdk not called
    static constexpr int InvalidAdUnit = -6;           // empty ad unit id
    static constexpr int AlreadyShowing = -23;         // another full-screen ad is on screen
    static constexpr int NotReady = -24;               // shown before it loaded
};

// What a full-screen ad unit reports back. Callbacks never run inside the call that caused them:
// they are delivered on the main thread during a later frame, in the order they happened.
struct AdUnitListener {
    std::function<void(const std::string& adUnitId)> loaded;
    std::function<void(const std::string& adUnitId, int errorCode)> loadFailed;
    std::function<void(const std::string& adUnitId)> displayed;
    std::function<void(const std::string& adUnitId, int errorCode)> displayFailed;
    std::function<void(const std::string& adUnitId)> clicked;
    std::function<void(const std::string& adUnitId)> hidden;
    // Rewarded units: the viewer earned the reward; comes just before `hidden`.
    std::function<void(const std::string& adUnitId, const std::string& label, int amount)> rewardReceived;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The ad mediation SDK as the host gives it: one SDK key, interstitial and rewarded units that are
// loaded, tested for readiness and shown, and banners. A phone host puts its binding of the real
// network behind this; the desktop host draws its own ads (DesktopAdMediation). Main thread only.
class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts the SDK; onInitialized runs once it is up (a later frame).
    virtual void InitializeSdk(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void SetInterstitialListener(AdUnitListener listener) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void SetRewardedListener(AdUnitListener listener) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // A banner is created hidden.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // The host's mediation: the desktop one unless a host (or a test) installed its own.
    static AdMediation& Host();
    // Installs a mediation; null goes back to a fresh desktop one. A restart drops it too.
    static void SetHost(std::unique_ptr<AdMediation> mediation);
};

} // namespace rt
