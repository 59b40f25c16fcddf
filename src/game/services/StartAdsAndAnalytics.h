#pragma once

namespace rt {
class Component;
}

// Start-up, after the first screens are open and the save is written: chooses the ad pacing by
// the player's A/B group and play day, sets custom dimension 2, starts the banner task (1.5 s,
// unless ads are removed: shows the banner and sets dimension 1 to "day<N>"), and sends
// "zorvik_enter". The banner task is bound to `owner` (the start component). The analytics SDK
// must be up first (GAManager::Init) and SDKManager made.
void StartAdsAndAnalytics(rt::Component& owner);

// The seconds between start-up and the banner.
inline constexpr float BannerDelaySeconds = 1.5f;
