#include "host/Store.h"

#include "core/ProcessReset.h"
#include "host/DesktopStore.h"
#include "loop/App.h"
#include "loop/Driver.h"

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
    const App* app = App::Current();
    desktop->SetHeadless(app == nullptr || !app->HasWindow());
    return desktop;
}

bool ParseOutcome(const std::string& word, StoreOutcome& out) {
    if (word == "ok") out = StoreOutcome::Buy;
    else if (word == "cancel") out = StoreOutcome::Cancel;
    else if (word == "fail") out = StoreOutcome::Fail;
    else return false;
    return true;
}

// `store next ok|cancel|fail`: decides how the next store dialog ends (see the README).
const bool storeCommand = [] {
    Driver::AddCommand("store", {"store next ok|cancel|fail",
        [](const std::vector<std::string>& a) {
            StoreOutcome outcome{};
            return a.size() == 2 && a[0] == "next" && ParseOutcome(a[1], outcome)
                       ? std::string()
                       : std::string("expected: store next ok|cancel|fail");
        },
        [](App&, const std::vector<std::string>& a) -> std::string {
            auto* desktop = dynamic_cast<DesktopStore*>(&Store::Host());
            if (desktop == nullptr) {
                return "the store is a host store that the driver cannot steer";
            }
            StoreOutcome outcome{};
            ParseOutcome(a[1], outcome);
            desktop->SetNextOutcome(outcome);
            return {};
        }});
    return true;
}();

// `host NAME ARG`: a report from the host activity, as if its store had sent it.
const bool hostCommand = [] {
    Driver::AddCommand("host", {"host OnNetwork|OnAccomplish ARG",
        [](const std::vector<std::string>& a) {
            return a.size() == 2 && (a[0] == "OnNetwork" || a[0] == "OnAccomplish")
                       ? std::string()
                       : std::string("expected: host OnNetwork|OnAccomplish ARG");
        },
        [](App&, const std::vector<std::string>& a) -> std::string {
            Store::Host().Deliver(a[0], a[1]);
            return {};
        }});
    return true;
}();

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
