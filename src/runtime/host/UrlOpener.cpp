#include "runtime/host/UrlOpener.h"

#include "runtime/core/ProcessReset.h"

#include <cstdio>
#include <SDL_log.h>

namespace rt {

namespace {

std::vector<std::string>& OpenedList() {
    static std::vector<std::string> opened;
    return opened;
}

// The address as one printable line: controls, spaces and bytes past ASCII percent-encoded.
std::string Printable(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// No browser is started: a desktop run (often headless) only says what it would open. Only web
// pages are opened (https:), never file:, javascript: or a program's own scheme.
class DesktopUrlOpener : public UrlOpener {
public:
    void OpenURL(const std::string& url) override {
        if (url.rfind("https://", 0) != 0) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "open url: refused %s (only https: addresses are opened)",
                         Printable(url).c_str());
            return;
        }
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "open url: %s", Printable(url).c_str());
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
