#pragma once

#include "runtime/core/Handle.h"
#include "runtime/host/Store.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt {

class StoreDialog;

// How the next store dialog ends, as the automation driver decides it (`store next ok|cancel|fail`).
enum class StoreOutcome {
    Buy,      // ok: the player presses Buy and the store takes the payment
    Cancel,   // cancel: the player presses Cancel
    Fail,     // fail: the player presses Buy and the payment fails
};

// How the desktop stand-in behaves. Every time is unscaled (real frame time).
struct DesktopStoreDef {
    float networkSeconds = 0.1f;       // seconds after Init until the network report
    float answerSeconds = 0.5f;        // a decided (or headless) dialog answers after this long
    std::string listingsFolder = "Store";
    std::string listingsName = "Listings";   // {"products": [{"id", "title", "price"}]}
};

// The desktop host's store: a purchase shows a confirmation dialog (StoreDialog) with the
// product's title and price from the store's listings, a Buy and a Cancel button, on top of
// everything, and takes the pointer while it shows. One-off products are remembered for the run:
// buying one again reports it as already owned, without a dialog.
class DesktopStore : public Store {
public:
    struct Product {
        std::string id;
        std::string title;
        std::string price;
    };

    // The dialog on screen.
    struct Asking {
        Product product;
        bool consumable = false;
        std::optional<StoreOutcome> outcome;   // decided: the dialog answers by itself
        float elapsed = 0.0f;                  // seconds on screen
    };

    explicit DesktopStore(DesktopStoreDef def = {});
    ~DesktopStore() override;

    bool HasActivity() const override { return true; }
    void PayNX(const std::string& productId) override;
    void PayConsume(const std::string& productId) override;

    // Advances the dialog by `seconds` of real time, then delivers the reports that are due.
    // The dialog node calls it every frame.
    void Tick(float seconds);

    // The player's presses; false when no dialog shows.
    bool Buy();
    bool Cancel();

    void SetNextOutcome(StoreOutcome outcome) { nextOutcome = outcome; }
    // Without a window nobody can press a button: an undecided dialog then cancels itself.
    void SetHeadless(bool value) { headless = value; }
    // Overrides the listings (tests); otherwise they are read from the asset folder on first use.
    void SetListings(std::vector<Product> products);

    const Asking* Showing() const { return asking ? &*asking : nullptr; }
    const Product* FindProduct(const std::string& productId);
    bool Owns(const std::string& productId) const { return owned.count(productId) != 0; }
    const DesktopStoreDef& Def() const { return def; }

    // The name the dialog node and the pointer capture go by.
    static constexpr const char* DialogName = "StoreDialog";

protected:
    void OnInit() override;

private:
    void Pay(const std::string& productId, bool consumable);
    void Finish(StoreOutcome outcome);
    void Post(std::string method, std::string msg);
    void LoadListings();
    void EnsureDialog();

    DesktopStoreDef def;
    bool headless = false;
    bool listingsLoaded = false;
    bool listingsBroken = false;   // the file was there and could not be read (said once)
    std::map<std::string, Product> listings;
    std::set<std::string> owned;
    std::optional<Asking> asking;
    std::optional<StoreOutcome> nextOutcome;
    std::optional<float> networkTimer;       // counts down to the network report after Init
    std::vector<std::pair<std::string, std::string>> pending;   // reports waiting for the next Tick
    Handle<StoreDialog> dialog;
};

} // namespace rt
