/*
 * Keeps the state of rewarded, interstitial and banner ads between an ad player and the game. Init
 * stores the callbacks and starts the first loads; after that the player's reports set flags and
 * back-off times, which AdUpDate acts on frame by frame. A failed load is tried again after a
 * growing delay, and a reward is paid in AdUpDate, not inside the report. All state is static, so
 * there is one set for the whole process.
 */
#include "game/services/AdUtils.h"

#include "game/services/IADPlayer.h"

#include <algorithm>
#include <cmath>

void AdUtils::Init(IADPlayer* adplayer, bool splashAd, Callback onPlayRewardFail, Callback _onAdShow,
                   Callback _onAdHide) {
    // The callbacks are stored before the player is started, so a report made during its Init
    // already finds them.
    onRewardAdFail = std::move(onPlayRewardFail);
    onAdShow = std::move(_onAdShow);
    onAdHide = std::move(_onAdHide);
    m_adPlayer = adplayer;
    if (m_adPlayer == nullptr) {
        return;
    }
    m_adPlayer->Init(splashAd);
    LoadRewardVideoAd();
    LoadFullScreenVideoAd();
}

// These values repeat the initializers in the header, so a new static field needs its starting
// value in both places.
void AdUtils::Reset() {
    m_adPlayer = nullptr;
    OnAdSuccess = nullptr;
    onRewardAdFail = nullptr;
    onAdShow = nullptr;
    onAdHide = nullptr;
    m_CurAdId = 0;
    RewardVideoAdLoaded = false;
    LoadRewardAdError = false;
    rewardRetryTimer = 0.0f;
    rewardRetryTime = 2.0f;
    rewardRetryAttempt = 0;
    checkRewardAdTimer = 0.0f;
    reward = false;
    closed = false;
    LoadFullAdError = false;
    fullRetryTimer = 0.0f;
    fullRetrytime = 2.0f;
    fullRetryAttemp = 0;
    bannerShowed = false;
}

float AdUtils::RetryDelay(int attempts) {
    // The exponent is capped, so nine failures wait as long as six: 2^6 = 64 s.
    return std::pow(2.0f, static_cast<float>(std::min(MaxRetryExponent, attempts)));
}

void AdUtils::Run(const Callback& callback) {
    if (callback) {
        // A copy, since the callback may replace the one stored.
        const Callback call = callback;
        call();
    }
}

// ---- rewarded ----------------------------------------------------------------------------------

void AdUtils::LoadRewardVideoAd() {
    if (m_adPlayer != nullptr) {
        RewardVideoAdLoaded = m_adPlayer->LoadRewardAD();
    }
}

void AdUtils::ShowRewardAd(int _adId, Callback onAdSuccess) {
    m_CurAdId = _adId;
    OnAdSuccess = std::move(onAdSuccess);
    // Without a loaded ad the failure callback runs at once, inside this call.
    if (!RewardVideoAdLoaded) {
        OnRewardShowFail();
        return;
    }
    if (m_adPlayer != nullptr) {
        m_adPlayer->ShowRewardAD(_adId);
    }
}

void AdUtils::LoadRewardVideoAdScc() {
    RewardVideoAdLoaded = true;
    rewardRetryAttempt = 0;
}

void AdUtils::OnLoadRewardAdError() {
    RewardVideoAdLoaded = false;
    LoadRewardAdError = true;
    // Counted before the delay is computed, so the first failure gives 2^1 = 2 s and the third 2^3
    // = 8 s.
    ++rewardRetryAttempt;
    rewardRetryTime = RetryDelay(rewardRetryAttempt);
}

void AdUtils::Rewarded() {
    reward = true;
    RewardClosed();
    Run(onAdHide);
}

void AdUtils::ReloadRewardAD() {
    RewardVideoAdLoaded = false;
    LoadRewardAdError = true;
    // A zero delay lets the retry branch fire on the next AdUpDate whose frame time is above zero.
    rewardRetryTime = 0.0f;
}

void AdUtils::RewardClosed() {
    closed = true;
    Run(onAdHide);
}

void AdUtils::OnRewardShowFail() {
    Run(onRewardAdFail);
}

// ---- interstitial ------------------------------------------------------------------------------

void AdUtils::LoadFullScreenVideoAd() {
    if (m_adPlayer != nullptr) {
        m_adPlayer->LoadFullScreenAD();
    }
}

void AdUtils::ShowFullAd() {
    // Interstitials are refused from a failed load until its retry starts.
    if (LoadFullAdError || m_adPlayer == nullptr) {
        return;
    }
    m_adPlayer->ShowFullScreenAD();
}

void AdUtils::LoadFullScreenAdScc() {
    fullRetryAttemp = 0;
}

void AdUtils::OnLoadFullAdError() {
    LoadFullAdError = true;
    ++fullRetryAttemp;
    fullRetrytime = RetryDelay(fullRetryAttemp);
}

// ---- around every ad ---------------------------------------------------------------------------

void AdUtils::OnAdShow() {
    Run(onAdShow);
}

void AdUtils::OnADClose() {
    Run(onAdHide);
}

// ---- banner ------------------------------------------------------------------------------------

void AdUtils::ShowBanner() {
    if (bannerShowed || m_adPlayer == nullptr) {
        return;
    }
    m_adPlayer->ShowBanner();
    bannerShowed = true;
}

void AdUtils::HideBanner() {
    if (!bannerShowed || m_adPlayer == nullptr) {
        return;
    }
    m_adPlayer->HideBanner();
    bannerShowed = false;
}

// ---- the frame ---------------------------------------------------------------------------------

void AdUtils::AdUpDate(float _delayTime) {
    checkRewardAdTimer += _delayTime;

    if (LoadRewardAdError) {
        rewardRetryTimer += _delayTime;
        // The comparison is strict: with a 2 s delay and frames of 0.5 s, the timer reaches 2.0 on
        // the fourth frame and the load starts on the fifth.
        if (rewardRetryTimer > rewardRetryTime) {
            // Cleared before loading, so a failure reported from within the load can set it again.
            LoadRewardAdError = false;
            rewardRetryTimer = 0.0f;
            LoadRewardVideoAd();
        }
    }
    if (LoadFullAdError) {
        fullRetryTimer += _delayTime;
        if (fullRetryTimer > fullRetrytime) {
            LoadFullAdError = false;
            fullRetryTimer = 0.0f;
            LoadFullScreenVideoAd();
        }
    }

    if (checkRewardAdTimer > CheckRewardAdSeconds) {
        checkRewardAdTimer = 0.0f;
        if (m_adPlayer != nullptr) {
            m_adPlayer->CheckRewardAD();
        }
    }

    // Does not depend on the frame time, so a reward is paid even while a zero time scale holds
    // the timers still.
    if (reward) {
        // Cleared before it runs, so a payout that asks for another ad cannot lose the new one.
        const Callback pay = std::move(OnAdSuccess);
        // A moved-from std::function has an unspecified value, hence the explicit null.
        OnAdSuccess = nullptr;
        reward = false;
        if (pay) {
            pay();
        }
    }

    // Handled after the payout, so the reload starts once the reward callback has returned.
    if (closed) {
        closed = false;
        ReloadRewardAD();
        LoadRewardVideoAd();
        reward = false;
    }
}
