#include "host/AdMediation.h"

#include "core/ProcessReset.h"
#include "host/DesktopAdMediation.h"
#include "loop/App.h"
#include "loop/Driver.h"

namespace rt {

namespace {

std::unique_ptr<AdMediation>& HostSlot() {
    static std::unique_ptr<AdMediation> host;
    return host;
}

// A new process starts with a fresh SDK.
const StaticReset resetHost{[] { HostSlot().reset(); }};

std::unique_ptr<AdMediation> MakeDesktop() {
    auto desktop = std::make_unique<DesktopAdMediation>();
    // Nobody can press close in a run without a window: watched ads close themselves there.
    const App* app = App::Current();
    desktop->SetAutoCloseByDefault(app == nullptr || !app->HasWindow());
    return desktop;
}

bool ParseOutcome(const std::string& word, AdOutcome& out) {
    if (word == "ok") out = AdOutcome::Watched;
    else if (word == "fail") out = AdOutcome::ClosedEarly;
    else if (word == "noload") out = AdOutcome::NoLoad;
    else return false;
    return true;
}

// `ad next ok|fail|noload`: decides what the desktop ads do next (see the README).
const bool adCommand = [] {
    Driver::AddCommand("ad", {"ad next ok|fail|noload",
        [](const std::vector<std::string>& a) {
            AdOutcome outcome{};
            return a.size() == 2 && a[0] == "next" && ParseOutcome(a[1], outcome)
                       ? std::string()
                       : std::string("expected: ad next ok|fail|noload");
        },
        [](App&, const std::vector<std::string>& a) -> std::string {
            auto* desktop = dynamic_cast<DesktopAdMediation*>(&AdMediation::Host());
            if (desktop == nullptr) {
                return "the ads come from a host mediation that the driver cannot steer";
            }
            AdOutcome outcome{};
            ParseOutcome(a[1], outcome);
            desktop->SetNextOutcome(outcome);
            return {};
        }});
    return true;
}();

} // namespace

AdMediation& AdMediation::Host() {
    std::unique_ptr<AdMediation>& host = HostSlot();
    if (!host) {
        host = MakeDesktop();
    }
    return *host;
}

void AdMediation::SetHost(std::unique_ptr<AdMediation> mediation) {
    HostSlot() = std::move(mediation);
}

} // namespace rt
