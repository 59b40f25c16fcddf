#include "runtime/host/AdMediation.h"

#include "runtime/core/Presence.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/host/DesktopAdMediation.h"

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
    desktop->SetAutoCloseByDefault(!Presence::HasWindow());
    return desktop;
}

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
