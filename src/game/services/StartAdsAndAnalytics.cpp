/*
 * Sets the interstitial pacing from the test group and play day, schedules the banner, and then
 * sends the start event, by which time the group dimension is set. The player data must be loaded
 * and the analytics started before this runs.
 */
#include "game/services/StartAdsAndAnalytics.h"

#include "game/save/PlayerDataManager.h"
#include "game/services/AdUtils.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "runtime/core/Component.h"
#include "runtime/core/Scene.h"
#include "runtime/host/Analytics.h"

#include <string>

namespace {

void ChoosePacing() {
    const int group = PlayerDataManager::Initial()->GetTextJust();
    // The first call on a new day raises and stores the counter; the banner's later call gets the
    // same number unless midnight falls between.
    const int day = GAManager::Initial()->Dimensionality();
    SDKManager* sdk = SDKManager::Initial();
    if (group == 1) {
        rt::Analytics::Host().SetCustomDimension02(GADotID::GroupA);
        if (day == 1) {
            sdk->InitTime(40.0f);
        } else {
            // After the first day's 40-second clock, group 1 moves to counted fights: 3, then 2,
            // then 3 again.
            sdk->ChangeCount(3, true);
        }
    } else {
        rt::Analytics::Host().SetCustomDimension02(GADotID::GroupB);
        // Here the count stays fixed: every 3 fights on the first day, every 2 from the second on.
        sdk->ChangeCount(day == 1 ? 3 : 2, false);
    }
}

void ShowBannerLater(rt::Component& owner) {
    if (PlayerDataManager::Initial()->GetAdv()) {
        return;
    }
    rt::Scene* scene = owner.GetScene();
    if (scene == nullptr) {
        // Without a scene there is no scheduler, so neither the banner nor the day dimension
        // follows.
        return;
    }
    scene->GetScheduler().After(&owner, BannerDelaySeconds, [] {
        // Ads may have been bought away in the meantime.
        if (PlayerDataManager::Initial()->GetAdv()) {
            return;
        }
        AdUtils::ShowBanner();
        // Play day 4 is sent as "day4". It is set only along with the banner, so players without
        // ads do not get it here.
        rt::Analytics::Host().SetCustomDimension01(GADotID::DayDimension +
                                                   std::to_string(GAManager::Initial()->Dimensionality()));
    });
}

} // namespace

void StartAdsAndAnalytics(rt::Component& owner) {
    ChoosePacing();
    ShowBannerLater(owner);
    GAManager::Initial()->GADesignEvent(GADotID::Enter);
}
