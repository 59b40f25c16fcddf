#pragma once

#include "game/app/Singleton.h"
#include "game/services/IADPlayer.h"

#include <functional>
#include <memory>

// The game's ad policy: when an interstitial may show (every `count` finished fights, or once
// `negative` seconds have passed, by A/B group), what a rewarded request does, and what happens
// around every ad (the game pauses and the music mutes).
class SDKManager : public Singleton<SDKManager> {
public:
    using Callback = std::function<void()>;

    SDKManager();
    ~SDKManager();
    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;

    // Shows a rewarded ad; `OnAdSuccess` runs from a later frame once it has been watched.
    void ShowRewardAd(Callback OnAdSuccess);
    // A result screen opened: shows an interstitial when the pacing says one is due.
    void ShowFullAd();
    // Time mode: at least `time` seconds between interstitials.
    void InitTime(float time);
    // Count mode: an interstitial every `count` fights, alternating 2 and 3 with isInterval.
    void ChangeCount(int count, bool isInterval);
    // Restarts the interstitial clock (after a rewarded ad has paid).
    void SDKTime();
    // Every frame.
    void AdUpDate();

    // Handed to AdUtils.
    void OnPlayerRewardFail();
    void OnAdShow();
    void OnAdHide();

    std::unique_ptr<IADPlayer> m_adPlayer;
    bool isCustoms = false;
    int count = 0;
    int customsClearanceCount = 0;
    bool isInterval = false;
    float negative = 80.0f;     // s
    float sdkTime = 0.0f;       // s
    float vidoFail = 0.0f;      // s

    static constexpr int RewardPlacementId = 2;
    static constexpr float NoVideoReportSeconds = 60.0f;

    bool PausedByAd() const { return pausedByAd; }

private:
    bool pausedByAd = false;
    float timeScaleBeforeAd = 1.0f;
};
