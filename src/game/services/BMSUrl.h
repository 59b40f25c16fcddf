#pragma once

#include "game/app/SingletonAutioMono.h"

#include <functional>
#include <string>

namespace rt {
class Store;
}

// The purchase bridge: the game's one contact with the host's store. It asks the host to start a
// purchase and turns the host's result report into a call of the requesting screen's result
// action plus a tip. Its scene object is "BMSUrl", the name the host addresses its reports to.
class BMSUrl : public SingletonAutioMono<BMSUrl> {
public:
    using Action = std::function<void(const std::string& msg)>;

    static constexpr const char* DisconnectTip = "Disconnect !";
    static constexpr const char* SucceedTip = "Purchase Succeed !";
    static constexpr const char* OwnedTip = "Purchased !";
    static constexpr const char* FailTip = "Purchase Fail !";
    // What every result action receives: success (the shop's actions take "0" as failure).
    static constexpr const char* SuccessResult = "2";

    // The host's current activity; null when the game does not run inside one.
    rt::Store* m_curActivity = nullptr;
    // The result action of the latest request; kept after use, replaced by the next request.
    Action CallBack;
    bool isNetWork = false;

    // Once at start-up, after the player state is loaded: finds the host and its store.
    void AndroidInit();
    // A one-off product (the removal of ads, the one-time offer).
    void PurcherNX(const std::string& shopID, Action onPurcher);
    // A consumable pack.
    void PurcherConsume(const std::string& shopID, Action onPurcher);

    // The host's reports.
    void OnNetwork(const std::string& msg);
    void OnAccomplish(const std::string& msg);

private:
    static void Tip(const char* text);
};
