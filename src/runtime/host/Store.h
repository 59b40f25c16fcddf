#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {

// The store's result codes, as the host reports them in "OnAccomplish" (decimal text).
struct StoreCode {
    static constexpr int Ok = 0;
    static constexpr int UserCanceled = 1;
    static constexpr int ItemUnavailable = 4;     // no such product in the store's listings
    static constexpr int Error = 6;
    static constexpr int ItemAlreadyOwned = 7;    // a one-off product bought before
};

// What the host reports back, each with one string argument, by method name.
struct StoreReports {
    std::function<void(const std::string& msg)> OnNetwork;      // "0" no network, else present
    std::function<void(const std::string& msg)> OnAccomplish;   // a StoreCode as decimal text
};

// In-app purchases as the host activity gives them: "Init", "PayNX" (a one-off product) and
// "PayConsume" (a consumable), with the reports above delivered on the main thread in a later
// frame. A phone host puts its store library behind this; the desktop host asks the player in a
// confirmation dialog of its own (DesktopStore). Main thread only.
class Store {
public:
    virtual ~Store() = default;

    // Whether the game runs inside a host activity that sells anything.
    virtual bool HasActivity() const = 0;
    // The host's "Init": from now on its reports go to `reports`.
    void Init(StoreReports reports);
    virtual void PayNX(const std::string& productId) = 0;
    virtual void PayConsume(const std::string& productId) = 0;

    // Delivers a report as the host would ("OnNetwork", "OnAccomplish"); false for another
    // name. Nothing happens before Init.
    bool Deliver(const std::string& method, const std::string& msg) const;

    // The host's store: the desktop one unless a host (or a test) installed its own.
    static Store& Host();
    // Installs a store; null goes back to a fresh desktop one. A restart drops it too.
    static void SetHost(std::unique_ptr<Store> store);

protected:
    // After the reports are in place.
    virtual void OnInit() {}

private:
    StoreReports reports;
};

} // namespace rt
