#pragma once

#include "runtime/core/ProcessReset.h"

#include <functional>

class IADPlayer;

// The ad state between the SDK and the game. SDK reports only set flags here; the per-frame
// AdUpDate turns them into game actions (reloads with back-off, the rewarded payout) on the main
// loop.
class AdUtils {
public:
    using Callback = std::function<void()>;

    static void Init(IADPlayer* adplayer, bool splashAd, Callback onPlayRewardFail, Callback _onAdShow,
                     Callback _onAdHide);

    static void LoadRewardVideoAd();
    // Pays `onAdSuccess` from a later frame once the ad has been watched; a newer request
    // replaces an unpaid one.
    static void ShowRewardAd(int _adId, Callback onAdSuccess);
    static void LoadFullScreenVideoAd();
    static void ShowFullAd();
    static void ShowBanner();
    static void HideBanner();

    // Every frame, with the scaled frame time: retries, the readiness check, the payout.
    static void AdUpDate(float _delayTime);

    // Reports of the ad player.
    static void LoadRewardVideoAdScc();
    static void OnLoadRewardAdError();
    static void Rewarded();
    static void LoadFullScreenAdScc();
    static void OnLoadFullAdError();
    static void OnAdShow();
    static void OnADClose();

    // Retry delay after `attempts` failures in a row: 2, 4, 8, 16, 32, then 64 s.
    static float RetryDelay(int attempts);

    static inline IADPlayer* m_adPlayer = nullptr;
    static inline Callback OnAdSuccess;
    static inline Callback onRewardAdFail;
    static inline Callback onAdShow;
    static inline Callback onAdHide;
    static inline int m_CurAdId = 0;

    static inline bool RewardVideoAdLoaded = false;
    static inline bool LoadRewardAdError = false;
    static inline float rewardRetryTimer = 0.0f;    // s
    static inline float rewardRetryTime = 2.0f;     // s
    static inline int rewardRetryAttempt = 0;
    static inline float checkRewardAdTimer = 0.0f;  // s
    static inline bool reward = false;
    static inline bool closed = false;

    static inline bool LoadFullAdError = false;
    static inline float fullRetryTimer = 0.0f;      // s
    static inline float fullRetrytime = 2.0f;       // s
    static inline int fullRetryAttemp = 0;

    static inline bool bannerShowed = false;

    static constexpr float CheckRewardAdSeconds = 30.0f;
    static constexpr int MaxRetryExponent = 6;

    // Back to the state before Init (the player is not owned here).
    static void Reset();

private:
    static void ReloadRewardAD();
    static void RewardClosed();
    static void OnRewardShowFail();
    static void Run(const Callback& callback);

    static inline rt::StaticReset reset{[] { Reset(); }};
};
