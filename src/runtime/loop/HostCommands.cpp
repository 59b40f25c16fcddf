// The driver's commands that steer the desktop host stand-ins. They live here, above the hosts,
// so that nothing below the loop knows the driver.
#include "runtime/host/AdMediation.h"
#include "runtime/host/Analytics.h"
#include "runtime/host/DesktopAdMediation.h"
#include "runtime/host/DesktopStore.h"
#include "runtime/host/Store.h"
#include "runtime/loop/Driver.h"

namespace rt {

namespace {

bool ParseAdOutcome(const std::string& word, AdOutcome& out) {
    if (word == "ok") out = AdOutcome::Watched;
    else if (word == "fail") out = AdOutcome::ClosedEarly;
    else if (word == "noload") out = AdOutcome::NoLoad;
    else return false;
    return true;
}

bool ParseStoreOutcome(const std::string& word, StoreOutcome& out) {
    if (word == "ok") out = StoreOutcome::Buy;
    else if (word == "cancel") out = StoreOutcome::Cancel;
    else if (word == "fail") out = StoreOutcome::Fail;
    else return false;
    return true;
}

// `KIND next WORD`: decides what a desktop stand-in does next. `apply` returns "" or why the host
// cannot be steered.
template <class Outcome>
Driver::Command NextOutcomeCommand(std::string usage, bool (*parse)(const std::string&, Outcome&),
                                   std::string (*apply)(Outcome)) {
    return {usage,
        [usage, parse](const std::vector<std::string>& a) {
            Outcome outcome{};
            return a.size() == 2 && a[0] == "next" && parse(a[1], outcome) ? std::string()
                                                                         : "expected: " + usage;
        },
        [parse, apply](App&, const std::vector<std::string>& a) -> std::string {
            Outcome outcome{};
            parse(a[1], outcome);
            return apply(outcome);
        }};
}

// Hands the next outcome to the host when it is the desktop stand-in; "" or why it cannot.
template <class Desktop, class Host, class Outcome>
std::string SetNextOutcome(Host& host, Outcome outcome, const char* notSteerable) {
    auto* desktop = dynamic_cast<Desktop*>(&host);
    if (desktop == nullptr) {
        return notSteerable;
    }
    desktop->SetNextOutcome(outcome);
    return {};
}

// `ad next ok|fail|noload` and `store next ok|cancel|fail` (see the README).
const bool nextCommands = [] {
    Driver::AddCommand("ad", NextOutcomeCommand<AdOutcome>("ad next ok|fail|noload", ParseAdOutcome,
        [](AdOutcome outcome) {
            return SetNextOutcome<DesktopAdMediation>(AdMediation::Host(), outcome,
                                                      "the ads come from a host mediation that the driver cannot steer");
        }));
    Driver::AddCommand("store", NextOutcomeCommand<StoreOutcome>("store next ok|cancel|fail", ParseStoreOutcome,
        [](StoreOutcome outcome) {
            return SetNextOutcome<DesktopStore>(Store::Host(), outcome,
                                                "the store is a host store that the driver cannot steer");
        }));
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

// `dump analytics`: what this run has sent.
const bool analyticsDump = [] {
    Driver::AddDump("analytics", [] {
        if (const auto* desktop = dynamic_cast<const DesktopAnalytics*>(&Analytics::Host())) {
            return desktop->Summary();
        }
        return nlohmann::json::object();
    });
    return true;
}();

} // namespace

} // namespace rt
