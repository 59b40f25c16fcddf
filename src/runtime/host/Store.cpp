#include "runtime/host/Store.h"

#include "runtime/core/Presence.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/host/DesktopStore.h"

namespace rt {

namespace {

std::unique_ptr<Store>& HostSlot() {
    static std::unique_ptr<Store> host;
    return host;
}

// A new process starts with a fresh store.
const StaticReset resetHost{[] { HostSlot().reset(); }};

std::unique_ptr<Store> MakeDesktop() {
    auto desktop = std::make_unique<DesktopStore>();
    // Nobody can press a button in a run without a window: undecided dialogs cancel themselves.
    desktop->SetHeadless(!Presence::HasWindow());
    return desktop;
}

} // namespace

void Store::Init(StoreReports reports_) {
    reports = std::move(reports_);
    OnInit();
}

bool Store::Deliver(const std::string& method, const std::string& msg) const {
    const std::function<void(const std::string&)>* target = nullptr;
    if (method == "OnNetwork") target = &reports.OnNetwork;
    else if (method == "OnAccomplish") target = &reports.OnAccomplish;
    else return false;
    if (*target) {
        // A copy: the report may replace the reports it came through.
        const auto report = *target;
        report(msg);
    }
    return true;
}

Store& Store::Host() {
    std::unique_ptr<Store>& host = HostSlot();
    if (!host) {
        host = MakeDesktop();
    }
    return *host;
}

void Store::SetHost(std::unique_ptr<Store> store) {
    HostSlot() = std::move(store);
}

} // namespace rt
