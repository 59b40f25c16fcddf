#include "host/UrlOpener.h"

#include "core/ProcessReset.h"

#include <cstdio>
#include <SDL_log.h>

namespace rt {

namespace {

std::vector<std::string>& OpenedList() {
    static std::vector<std::string> opened;
    return opened;
}

// No browser is started: a desktop run (often headless) only says what it would open.
class DesktopUrlOpener : public UrlOpener {
public:
    void OpenURL(const std::string& url) override {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "open url: %s", url.c_str());
        OpenedList().push_back(url);
    }
};

std::unique_ptr<UrlOpener>& Installed() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}

const StaticReset resetOpener{[] {
    Installed().reset();
    OpenedList().clear();
}};

} // namespace

UrlOpener& UrlOpener::Host() {
    std::unique_ptr<UrlOpener>& opener = Installed();
    if (!opener) {
        opener = std::make_unique<DesktopUrlOpener>();
    }
    return *opener;
}

void UrlOpener::SetHost(std::unique_ptr<UrlOpener> opener) {
    Installed() = std::move(opener);
}

const std::vector<std::string>& UrlOpener::Opened() {
    return OpenedList();
}

} // namespace rt
