/*
 * Imitates an ad SDK with timers in place of a network. Requests change the state of units,
 * banners or the shown ad and queue their listener callbacks; Tick advances start-up, loading and
 * the running ad, then delivers the queue. A full-screen unit goes from loading to ready and is
 * emptied when shown, so it must be loaded again. The AdOverlay created in the current scene calls
 * Tick, draws the state and sends back presses, which is why the entry points that need frames or
 * drawing first make sure it exists.
 */
#include "runtime/host/DesktopAdMediation.h"

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/host/AdOverlay.h"
#include "runtime/input/Input.h"

#include <cstdio>
#include <SDL_log.h>

namespace rt {

namespace {

const char* FormatName(DesktopAdMediation::Format format) {
    return format == DesktopAdMediation::Format::Rewarded ? "rewarded" : "interstitial";
}

} // namespace

DesktopAdMediation::DesktopAdMediation(DesktopAdDef def_) : def(std::move(def_)) {}

DesktopAdMediation::~DesktopAdMediation() {
    // Only a capture made for this ad is released; another holder keeps the pointer. Callbacks
    // still queued are dropped without running.
    if (showing && Input::PointerCapturedBy() == OverlayName) {
        Input::ReleasePointer();
    }
    if (AdOverlay* live = overlay.Get()) {
        // Unbinding comes before destruction, so an overlay that is updated or drawn once more
        // finds null and does nothing instead of using a dead mediation.
        live->Bind(nullptr);
        if (Scene* scene = live->GetScene(); scene != nullptr && !live->IsDestroyed()) {
            scene->Destroy(live->GetNode());
        }
    }
}

// ---- SDK start ------------------------------------------------------------------------------

void DesktopAdMediation::SetSdkKey(const std::string& sdkKey) {
    // The key is a secret: it is only checked for presence, never printed or kept.
    hasKey = !sdkKey.empty();
}

void DesktopAdMediation::InitializeSdk(std::function<void()> onInitialized_) {
    // The overlay drives Tick, and without ticks the start-up timer would not advance.
    EnsureOverlay();
    // Returns before initStarted is set, so a later call can still start the SDK once a key is
    // given.
    if (!hasKey) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "ads: no SDK key (setting ad_sdk_key); no ad will load");
        return;
    }
    // A repeated call changes nothing: the timer runs on and the new callback is ignored in favour
    // of the first.
    if (initStarted) {
        return;
    }
    initStarted = true;
    initTimer = 0.0f;
    onInitialized = std::move(onInitialized_);
}

// ---- full-screen units ----------------------------------------------------------------------

void DesktopAdMediation::SetInterstitialListener(AdUnitListener listener) {
    interstitialListener = std::move(listener);
}

void DesktopAdMediation::SetRewardedListener(AdUnitListener listener) {
    rewardedListener = std::move(listener);
}

void DesktopAdMediation::LoadInterstitial(const std::string& adUnitId) {
    Load(Format::Interstitial, adUnitId);
}

bool DesktopAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(Format::Interstitial, adUnitId);
}

void DesktopAdMediation::ShowInterstitial(const std::string& adUnitId) {
    Show(Format::Interstitial, adUnitId);
}

void DesktopAdMediation::LoadRewardedAd(const std::string& adUnitId) {
    Load(Format::Rewarded, adUnitId);
}

bool DesktopAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(Format::Rewarded, adUnitId);
}

void DesktopAdMediation::ShowRewardedAd(const std::string& adUnitId) {
    Show(Format::Rewarded, adUnitId);
}

// Returns the member itself, not a copy. Queued callbacks hold this reference, so they reach the
// listener installed at delivery, even if it was replaced after the request.
const AdUnitListener& DesktopAdMediation::ListenerOf(Format format) const {
    return format == Format::Rewarded ? rewardedListener : interstitialListener;
}

// Gives back a reference so that Tick can clear the flag it has just used.
bool& DesktopAdMediation::FailNextLoad(Format format) {
    return format == Format::Rewarded ? failNextRewardedLoad : failNextInterstitialLoad;
}

// Results arrive through the listener, including refusals. Start-up only has to have begun, not
// finished, for a load to be accepted.
void DesktopAdMediation::Load(Format format, const std::string& adUnitId) {
    EnsureOverlay();
    const AdUnitListener& listener = ListenerOf(format);
    if (adUnitId.empty() || !hasKey || !initStarted) {
        // An empty id is reported as such even when the SDK has not been started either.
        const int code = adUnitId.empty() ? AdError::InvalidAdUnit : AdError::NotInitialized;
        // The id is copied into the callback because the caller's string may be gone when it runs.
        Post([&listener, adUnitId, code] {
            if (const auto f = listener.loadFailed) f(adUnitId, code);
        });
        return;
    }
    Unit& unit = units[adUnitId];
    unit.format = format;
    if (unit.stage != Stage::Empty) {
        return;   // already loading or loaded: one ad per unit at a time
    }
    unit.stage = Stage::Loading;
    unit.loadTimer = 0.0f;
    // Counts loads that really start; refused and repeated requests are left out.
    ++loadCount;
}

bool DesktopAdMediation::IsReady(Format format, const std::string& adUnitId) const {
    const auto it = units.find(adUnitId);
    // The format must match too: an id loaded as an interstitial is not ready as a rewarded ad.
    // Using find means that asking does not create a unit.
    return it != units.end() && it->second.format == format && it->second.stage == Stage::Ready;
}

void DesktopAdMediation::Show(Format format, const std::string& adUnitId) {
    EnsureOverlay();
    const AdUnitListener& listener = ListenerOf(format);
    int failure = 0;
    // A running ad is checked first, so AlreadyShowing wins over NotReady. A refused unit keeps
    // its stage and can be shown later.
    if (showing) {
        failure = AdError::AlreadyShowing;
    } else if (!IsReady(format, adUnitId)) {
        failure = AdError::NotReady;
    }
    if (failure != 0) {
        Post([&listener, adUnitId, failure] {
            if (const auto f = listener.displayFailed) f(adUnitId, failure);
        });
        return;
    }

    units[adUnitId].stage = Stage::Empty;   // a shown ad is used up; the next one must be loaded
    ShowingAd ad;
    ad.format = format;
    ad.adUnitId = adUnitId;
    ad.duration = format == Format::Rewarded ? def.rewardedSeconds : def.interstitialSeconds;
    // An ad with a preset outcome ends by itself, so a scripted run needs no pointer press.
    ad.autoClose = autoCloseByDefault || nextShowOutcome.has_value();
    ad.outcome = nextShowOutcome.value_or(AdOutcome::Watched);
    // A preset outcome serves one show; the next ad goes back to Watched unless another is set.
    nextShowOutcome.reset();
    showing = ad;
    // HandlePointer in the overlay compares against this same name, so presses are ignored if the
    // two differ.
    Input::CapturePointer(OverlayName);
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "ads: showing %s ad (%s)", FormatName(format),
                 ad.outcome == AdOutcome::ClosedEarly ? "the viewer will close it early" : "to be watched");
    Post([&listener, adUnitId] {
        if (const auto f = listener.displayed) f(adUnitId);
    });
}

// Returns false and leaves the ad running while it is not yet closable or when there is none.
bool DesktopAdMediation::Close() {
    if (!showing || !showing->Closable()) {
        return false;
    }
    // A closable ad has run long enough, so a rewarded one pays out here; an interstitial passes
    // false.
    Finish(showing->format == Format::Rewarded);
    return true;
}

void DesktopAdMediation::Click() {
    if (!showing) {
        return;
    }
    // A click is only reported; the ad stays up until it is closed.
    const AdUnitListener& listener = ListenerOf(showing->format);
    Post([&listener, unitId = showing->adUnitId] {
        if (const auto f = listener.clicked) f(unitId);
    });
}

// Ends the shown ad, which must exist. The state is cleared at once, while the listener hears
// about it from the queue.
void DesktopAdMediation::Finish(bool rewarded) {
    // Copied before the reset below, which destroys the ad whose format and id are still needed.
    const ShowingAd ad = *showing;
    showing.reset();
    if (Input::PointerCapturedBy() == OverlayName) {
        Input::ReleasePointer();
    }
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "ads: %s ad closed%s", FormatName(ad.format),
                 ad.format == Format::Rewarded ? (rewarded ? ", reward earned" : " early, no reward") : "");
    const AdUnitListener& listener = ListenerOf(ad.format);
    // The reward is queued ahead of hidden, so a game that resumes on hidden has already received
    // it.
    if (rewarded) {
        Post([this, &listener, unitId = ad.adUnitId] {
            if (const auto f = listener.rewardReceived) f(unitId, def.rewardLabel, def.rewardAmount);
        });
    }
    Post([&listener, unitId = ad.adUnitId] {
        if (const auto f = listener.hidden) f(unitId);
    });
}

void DesktopAdMediation::SetNextOutcome(AdOutcome outcome) {
    // Watched and ClosedEarly wait for the next show, whereas NoLoad acts on loading: it arms one
    // failure for each format.
    if (outcome != AdOutcome::NoLoad) {
        nextShowOutcome = outcome;
        return;
    }
    failNextInterstitialLoad = true;
    failNextRewardedLoad = true;
    // A loaded ad expires; the SDK reloads it on its own and that load is the one that fails.
    for (auto& [id, unit] : units) {
        // Units already loading are left alone and run into the armed failure when they finish.
        if (unit.stage == Stage::Ready) {
            unit.stage = Stage::Loading;
            unit.loadTimer = 0.0f;
            ++loadCount;
        }
    }
}

// ---- banners --------------------------------------------------------------------------------

void DesktopAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    EnsureOverlay();
    Banner& banner = banners[adUnitId];
    // Creating a banner again under the same id moves and hides it but keeps its background
    // colour.
    banner.position = position;
    banner.visible = false;
}

void DesktopAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
    const auto it = banners.find(adUnitId);
    if (it != banners.end()) {
        it->second.background = color;
    }
}

void DesktopAdMediation::ShowBanner(const std::string& adUnitId) {
    const auto it = banners.find(adUnitId);
    if (it == banners.end()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "ads: no banner was created for that ad unit; nothing to show");
        return;
    }
    // The scene may have changed since the banner was created, so the overlay is checked again
    // here.
    EnsureOverlay();
    it->second.visible = true;
}

void DesktopAdMediation::HideBanner(const std::string& adUnitId) {
    const auto it = banners.find(adUnitId);
    if (it != banners.end()) {
        it->second.visible = false;
    }
}

const DesktopAdMediation::Banner* DesktopAdMediation::FindBanner(const std::string& adUnitId) const {
    const auto it = banners.find(adUnitId);
    return it != banners.end() ? &it->second : nullptr;
}

const DesktopAdMediation::Banner* DesktopAdMediation::VisibleBanner() const {
    // Only one banner is drawn at a time: if several are visible, the first in map order wins.
    for (const auto& [id, banner] : banners) {
        if (banner.visible) {
            return &banner;
        }
    }
    return nullptr;
}

// ---- the frame ------------------------------------------------------------------------------

void DesktopAdMediation::Post(std::function<void()> callback) {
    // Callbacks never run inside the request that caused them; they wait for the end of a Tick, so
    // callers need not expect re-entry.
    pending.push_back(std::move(callback));
}

void DesktopAdMediation::Tick(float seconds) {
    if (initStarted && !initialized) {
        initTimer += seconds;
        // With a start-up time of zero this is reached on the first tick.
        if (initTimer >= def.initSeconds) {
            initialized = true;
            if (onInitialized) {
                Post(std::move(onInitialized));
                // A moved-from std::function is left in an unspecified state, so it is emptied
                // explicitly.
                onInitialized = nullptr;
            }
        }
    }

    for (auto& [id, unit] : units) {
        if (unit.stage != Stage::Loading) {
            continue;
        }
        unit.loadTimer += seconds;
        // With a load time of 1 s and frames of 0.4 s the unit reaches 1.2 and finishes on the
        // third tick.
        if (unit.loadTimer < def.loadSeconds) {
            continue;
        }
        const AdUnitListener& listener = ListenerOf(unit.format);
        bool& fail = FailNextLoad(unit.format);
        if (fail) {
            // The flag is shared by the units of a format, so the first load to finish uses it up
            // and the others succeed.
            fail = false;
            unit.stage = Stage::Empty;
            Post([&listener, unitId = id] {
                if (const auto f = listener.loadFailed) f(unitId, AdError::NoFill);
            });
        } else {
            unit.stage = Stage::Ready;
            Post([&listener, unitId = id] {
                if (const auto f = listener.loaded) f(unitId);
            });
        }
    }

    // Runs before the queue is delivered, so an ad that ends in this tick reports its reward and
    // hidden in the same tick.
    if (showing) {
        showing->elapsed += seconds;
        // An early close ignores Closable, since it stands for leaving before the end, and so
        // never earns a reward.
        if (showing->outcome == AdOutcome::ClosedEarly) {
            if (showing->elapsed >= def.earlyCloseSeconds) {
                Finish(false);
            }
        } else if (showing->Closable() && showing->autoClose) {
            Finish(showing->format == Format::Rewarded);
        }
    }

    // Callbacks may load or show again (what they cause waits for the next tick) or even replace
    // the listener, hence the copy of each function before it runs.
    std::vector<std::function<void()>> due;
    // Swapping leaves pending empty for whatever the callbacks post, so the list being walked
    // cannot grow or move under the loop.
    due.swap(pending);
    for (const auto& callback : due) {
        callback();
    }
}

void DesktopAdMediation::EnsureOverlay() {
    Scene* scene = Scene::Current();
    AdOverlay* live = overlay.Get();
    // The overlay is a node of one scene, so a scene change or its destruction calls for a new
    // one.
    if (live != nullptr && !live->IsDestroyed() && live->GetScene() == scene) {
        return;
    }
    if (scene == nullptr) {
        return;   // no running scene (a plain unit test ticks by hand)
    }
    Node* node = scene->CreateNode(OverlayName);
    // Passing `this` binds the overlay from the start, so its first Update already ticks this
    // mediation.
    overlay.Reset(node->AddComponent<AdOverlay>(this));
}

} // namespace rt
