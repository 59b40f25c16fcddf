/*
 * Decides when interstitials are requested, passes rewarded requests on to AdUtils, and freezes
 * the game while an ad is up. The constructor hands AdUtils the player and three callbacks, and
 * AdUpDate must run every frame to move the clocks here and AdUtils along. ShowFullAd follows one
 * of two modes, counted calls or elapsed seconds, chosen by ChangeCount or InitTime. OnAdShow and
 * OnAdHide work as a pair through pausedByAd and the saved time scale.
 */
#include "game/services/SDKManager.h"

#include "game/save/PlayerDataManager.h"
#include "game/services/AdUtils.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/MaxAdPlayer.h"
#include "game/ui/UIManager.h"
#include "runtime/core/Time.h"
#include "runtime/host/Analytics.h"

SDKManager::SDKManager() : m_adPlayer(std::make_unique<MaxAdPlayer>()) {
    negative = 80.0f;
    // AdUtils gets a raw pointer while m_adPlayer keeps ownership, and the callbacks capture this
    // object; hence the reset in the destructor.
    AdUtils::Init(m_adPlayer.get(), false, [this] { OnPlayerRewardFail(); }, [this] { OnAdShow(); },
                  [this] { OnAdHide(); });
}

SDKManager::~SDKManager() {
    // AdUtils must not call into a player or callbacks that are gone.
    AdUtils::Reset();
    // If the object goes during an ad, OnAdHide can no longer run, and the time scale would stay
    // at 0.
    if (pausedByAd) {
        rt::Time::timeScale = timeScaleBeforeAd;
    }
}

void SDKManager::ShowRewardAd(Callback OnAdSuccess) {
    // Every payout is counted once, before the placement's own event.
    AdUtils::ShowRewardAd(RewardPlacementId, [pay = std::move(OnAdSuccess)] {
        GAManager::Initial()->GADesignEvent(GADotID::AllVideo);
        if (pay) {
            pay();
        }
    });
    // The clock restarts on the request itself, whether or not the ad is then shown or watched.
    sdkTime = 0.0f;
}

void SDKManager::ShowFullAd() {
    // Leaving here keeps both the fight counter and the clock untouched.
    if (PlayerDataManager::Initial()->GetAdv()) {
        return;
    }
    if (isCustoms) {
        // With count 3, two calls only add to the counter; the third requests the ad and starts
        // again from 0.
        ++customsClearanceCount;
        if (customsClearanceCount >= count) {
            rt::Analytics::Host().NewDesignEvent(GADotID::TablePlaque);
            AdUtils::ShowFullAd();
            customsClearanceCount = 0;
            // Starting from 3, the ads fall on calls 3, 5 and 8; a count other than 2 or 3 never
            // alternates.
            if (isInterval && (count == 2 || count == 3)) {
                count = count == 2 ? 3 : 2;
            }
        }
        return;
    }
    // A call that comes too early is dropped, not postponed: the next one checks the clock anew.
    if (sdkTime >= negative) {
        rt::Analytics::Host().NewDesignEvent(GADotID::TablePlaque);
        sdkTime = 0.0f;
        AdUtils::ShowFullAd();
    }
}

void SDKManager::InitTime(float time) {
    // The clock is not reset, so seconds already gathered count towards the new limit.
    negative = time;
    isCustoms = false;
}

void SDKManager::ChangeCount(int count_, bool isInterval_) {
    count = count_;
    isInterval = isInterval_;
    isCustoms = true;
}

void SDKManager::SDKTime() {
    sdkTime = 0.0f;
}

void SDKManager::AdUpDate() {
    const float dt = rt::Time::deltaTime;
    // The clock stands still in count mode, whereas vidoFail runs in both.
    if (!isCustoms) {
        sdkTime += dt;
    }
    vidoFail += dt;
    AdUtils::AdUpDate(dt);
}

void SDKManager::OnPlayerRewardFail() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UIError);
    // The panel opens on every failure, the event is rationed: failures at 70, 100 and 131 seconds
    // report the first and the last. One within the first 60 seconds is not reported.
    if (vidoFail >= NoVideoReportSeconds) {
        GAManager::Initial()->GADesignEvent(GADotID::NoVideo);
        vidoFail = 0.0f;
    }
}

void SDKManager::OnAdShow() {
    // The time scale the game had is given back afterwards; a second report changes nothing.
    if (!pausedByAd) {
        // Saving on a second report would store the 0 set below, and the game would resume frozen.
        pausedByAd = true;
        timeScaleBeforeAd = rt::Time::timeScale;
    }
    rt::Time::timeScale = 0.0f;
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->CloseMuise();
    }
}

void SDKManager::OnAdHide() {
    // One ad reports its end up to three times (reward, close, hidden); resume once.
    if (!pausedByAd) {
        return;
    }
    pausedByAd = false;
    rt::Time::timeScale = timeScaleBeforeAd;
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->OpenMuise();
    }
}
