#pragma once

#include "game/services/IADPlayer.h"

#include <string>

namespace rt {
class AdMediation;
}

// The ad player on the host's mediation SDK. The SDK key and the three ad unit ids are settings
// (ad_sdk_key, ad_unit_interstitial, ad_unit_rewarded, ad_unit_banner). Its reports only reach
// AdUtils, which sets flags for the next frame.
class MaxAdPlayer : public IADPlayer {
public:
    // The mediation defaults to the host's.
    explicit MaxAdPlayer(rt::AdMediation* mediation = nullptr);
    MaxAdPlayer(const MaxAdPlayer&) = delete;
    MaxAdPlayer& operator=(const MaxAdPlayer&) = delete;

    void Init(bool showSplash) override;
    bool LoadRewardAD() override;
    void ShowRewardAD(int id) override;
    void CheckRewardAD() override;
    void LoadFullScreenAD() override;
    void ShowFullScreenAD() override;
    void ShowSplash() override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;

    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;

private:
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    rt::AdMediation& sdk;
};
