#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {

// Opening a web address in the system browser or store app, as the host gives it. A phone host
// puts its own opener behind this; the desktop one prints the address it would open on stderr
// ("open url: ADDRESS") and keeps it, so a player and a test both see that it happened.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;

    // The host's opener: the desktop one unless a host (or a test) installed its own.
    static UrlOpener& Host();
    // Installs an opener; null goes back to the desktop one. A restart drops it too.
    static void SetHost(std::unique_ptr<UrlOpener> opener);

    // The addresses the desktop opener was asked for in this run, oldest first.
    static const std::vector<std::string>& Opened();
};

} // namespace rt
