#include "game/services/MaxAdPlayer.h"

#include "game/services/AdUtils.h"
#include "runtime/host/AdMediation.h"
#include "runtime/io/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <SDL_log.h>

namespace {

bool IsAdUnitId(const std::string& text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

bool IsSdkKey(const std::string& text) {
    return text.size() == 86 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

// A malformed setting is reported (by name: the key itself is a secret) and still used, so that
// the network's own refusal shows up as failed loads rather than silence.
std::string AdSetting(const char* key) {
    const std::string value = rt::Settings::Get(key);
    if (value.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "ads: setting %s is missing", key);
    } else if (!IsAdUnitId(value)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "ads: setting %s is not an ad unit id (16 hexadecimal digits)", key);
    }
    return value;
}

} // namespace

MaxAdPlayer::MaxAdPlayer(rt::AdMediation* mediation)
    : interstitialAdUnitId(AdSetting("ad_unit_interstitial")),
      rewardedAdUnitId(AdSetting("ad_unit_rewarded")),
      bannerAdUnitId(AdSetting("ad_unit_banner")),
      sdk(mediation != nullptr ? *mediation : rt::AdMediation::Host()) {}

void MaxAdPlayer::Init(bool showSplash) {
    const std::string sdkKey = rt::Settings::Get("ad_sdk_key");
    if (!sdkKey.empty() && !IsSdkKey(sdkKey)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "ads: setting ad_sdk_key is not an SDK key (86 letters and digits)");
    }
    sdk.SetSdkKey(sdkKey);
    sdk.InitializeSdk([] {});
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    if (showSplash) {
        ShowSplash();
    }
}

void MaxAdPlayer::InitializeInterstitialAds() {
    rt::AdUnitListener listener;
    listener.loaded = [](const std::string&) { AdUtils::LoadFullScreenAdScc(); };
    listener.loadFailed = [](const std::string&, int) { AdUtils::OnLoadFullAdError(); };
    // The game paused itself when it asked for the ad, so a failed display must resume it too.
    listener.displayFailed = [](const std::string&, int) {
        AdUtils::OnLoadFullAdError();
        AdUtils::OnADClose();
    };
    listener.hidden = [](const std::string&) {
        AdUtils::OnADClose();
        AdUtils::OnLoadFullAdError();
    };
    sdk.SetInterstitialListener(std::move(listener));
    sdk.LoadInterstitial(interstitialAdUnitId);
}

void MaxAdPlayer::InitializeRewardedAds() {
    rt::AdUnitListener listener;
    listener.loaded = [](const std::string&) { AdUtils::LoadRewardVideoAdScc(); };
    listener.loadFailed = [](const std::string&, int) { AdUtils::OnLoadRewardAdError(); };
    listener.displayFailed = [](const std::string&, int) {
        AdUtils::OnLoadRewardAdError();
        AdUtils::OnADClose();
    };
    listener.displayed = [](const std::string&) {};
    listener.clicked = [](const std::string&) {};
    // A dismissal counts as a failure, so that the used ad is replaced after the retry delay.
    listener.hidden = [](const std::string&) {
        AdUtils::OnLoadRewardAdError();
        AdUtils::OnADClose();
    };
    listener.rewardReceived = [](const std::string&, const std::string&, int) { AdUtils::Rewarded(); };
    sdk.SetRewardedListener(std::move(listener));
    sdk.LoadRewardedAd(rewardedAdUnitId);
}

void MaxAdPlayer::InitializeBannerAds() {
    // Made now, shown later (1.5 s after start-up unless ads are removed).
    sdk.CreateBanner(bannerAdUnitId, rt::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(bannerAdUnitId, rt::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

bool MaxAdPlayer::LoadRewardAD() {
    sdk.LoadRewardedAd(rewardedAdUnitId);
    return sdk.IsRewardedAdReady(rewardedAdUnitId);
}

void MaxAdPlayer::ShowRewardAD(int /*id*/) {
    // The placement id means nothing to the mediation: one rewarded unit serves them all.
    if (sdk.IsRewardedAdReady(rewardedAdUnitId)) {
        sdk.ShowRewardedAd(rewardedAdUnitId);
        AdUtils::OnAdShow();
    }
}

void MaxAdPlayer::CheckRewardAD() {
    if (!sdk.IsRewardedAdReady(rewardedAdUnitId)) {
        AdUtils::OnLoadRewardAdError();
    }
}

void MaxAdPlayer::LoadFullScreenAD() {
    sdk.LoadInterstitial(interstitialAdUnitId);
}

void MaxAdPlayer::ShowFullScreenAD() {
    if (sdk.IsInterstitialReady(interstitialAdUnitId)) {
        sdk.ShowInterstitial(interstitialAdUnitId);
        AdUtils::OnAdShow();
    }
}

void MaxAdPlayer::ShowSplash() {
    // The mediation set-up has no splash (app-open) unit, and start-up asks for none.
}

void MaxAdPlayer::LoadBanner() {
    // The banner loads itself once created (Init); nothing to ask for.
}

void MaxAdPlayer::ShowBanner() {
    sdk.ShowBanner(bannerAdUnitId);
}

void MaxAdPlayer::HideBanner() {
    sdk.HideBanner(bannerAdUnitId);
}
