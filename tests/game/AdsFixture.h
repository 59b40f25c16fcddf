#pragma once

// The game's ad and analytics services on the desktop host: a fresh scene, a private data folder
// and store, the settings of the ad units, a simulated clock, and a component that runs the
// per-frame ad pacing as the start component does.

#include "SceneFixture.h"

#include "game/services/SDKManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Component.h"
#include "runtime/core/Node.h"
#include "runtime/host/AdMediation.h"
#include "runtime/host/Analytics.h"
#include "runtime/host/DesktopAdMediation.h"
#include "runtime/input/Input.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Settings.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace adstest {

// 2024-03-10 12:00:00 UTC.
constexpr double StartUnix = 1710072000.0;
constexpr int Day = 86400;

// Runs SDKManager.AdUpDate every frame, as Main's Update does.
class AdTicker : public rt::Component {
public:
    void Update() override { SDKManager::Initial()->AdUpDate(); }
};

class AdsFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Input::Reset();
        dir = std::filesystem::temp_directory_path() /
              ("zorvik-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::Paths::SetDataDir(dir.string());
        rt::Prefs::Open((dir / "prefs.db").string());
        rt::Clock::UseSimulated(StartUnix);
        rt::Clock::SetUtcOffset(0);
        rt::Settings::Set("ad_sdk_key", std::string(86, 'k'));
        rt::Settings::Set("ad_unit_banner", "a1b2c3d4e5f60001");
        rt::Settings::Set("ad_unit_interstitial", "a1b2c3d4e5f60002");
        rt::Settings::Set("ad_unit_rewarded", "a1b2c3d4e5f60003");

        auto owned = std::make_unique<rt::DesktopAdMediation>();
        ads = owned.get();
        ads->SetAutoCloseByDefault(true);   // headless: watched ads close themselves
        rt::AdMediation::SetHost(std::move(owned));
        auto sink = std::make_unique<rt::DesktopAnalytics>((dir / "analytics.jsonl").string());
        analytics = sink.get();
        rt::Analytics::SetHost(std::move(sink));

        main = scene->CreateNode("Main");
        main->AddComponent<AdTicker>();
    }

    void TearDown() override {
        SceneFixture::TearDown();
        rt::Prefs::Close();
        rt::Clock::Reset();
        rt::Input::Reset();
        rt::Time::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Makes the ad manager (start-up step 12) and lets the first loads finish.
    SDKManager* StartAds() {
        SDKManager* sdk = SDKManager::Initial();
        Seconds(1.0f);
        return sdk;
    }

    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // How many times the design event `name` was sent.
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& line : analytics->Lines()) {
            if (line.value("type", "") == "design" && line.value("event", "") == name) ++n;
        }
        return n;
    }

    bool Showing(rt::DesktopAdMediation::Format format) const {
        return ads->Showing() != nullptr && ads->Showing()->format == format;
    }

    // Plays an ad on screen to its end (or its early close), and waits out the reload.
    void WatchToTheEnd() {
        for (int i = 0; i < 60 * 30 && ads->Showing() != nullptr; ++i) Step();
        Seconds(3.0f);
    }

    std::filesystem::path dir;
    rt::DesktopAdMediation* ads = nullptr;
    rt::DesktopAnalytics* analytics = nullptr;
    rt::Node* main = nullptr;
    static inline int counter = 0;
};

} // namespace adstest
