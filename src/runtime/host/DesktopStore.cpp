/*
 * Runs purchases as a small state machine: a request becomes a dialog, an answer closes it, and a
 * result code goes back through the reports given to Init. Pay either refuses at once or fills
 * `asking`, which the dialog node draws; Finish ends it, called by a button press or by Tick's
 * timer. Results queue in `pending` instead of being sent from within the purchase call. Time
 * moves only through Tick, so queued results wait until it is called.
 */
#include "runtime/host/DesktopStore.h"

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/host/StoreDialog.h"
#include "runtime/input/Input.h"
#include "runtime/io/JsonText.h"
#include "runtime/io/Resource.h"
#include "runtime/io/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <SDL_log.h>

namespace rt {

namespace {

const char* OutcomeName(StoreOutcome outcome) {
    switch (outcome) {
    case StoreOutcome::Buy: return "bought";
    case StoreOutcome::Cancel: return "cancelled";
    case StoreOutcome::Fail: return "payment failed";
    }
    return "";
}

} // namespace

DesktopStore::DesktopStore(DesktopStoreDef def_) : def(std::move(def_)) {}

// The dialog node can outlive the store, so it is unbound before the scene is asked to destroy it:
// an unbound dialog neither ticks nor draws. A pointer capture held under another name is left
// alone.
DesktopStore::~DesktopStore() {
    if (asking && Input::PointerCapturedBy() == DialogName) {
        Input::ReleasePointer();
    }
    if (StoreDialog* live = dialog.Get()) {
        live->Bind(nullptr);
        if (Scene* scene = live->GetScene(); scene != nullptr && !live->IsDestroyed()) {
            scene->Destroy(live->GetNode());
        }
    }
}

void DesktopStore::OnInit() {
    EnsureDialog();
    networkTimer = def.networkSeconds;   // the desktop is always online
}

// ---- listings -------------------------------------------------------------------------------

void DesktopStore::SetListings(std::vector<Product> products) {
    listings.clear();
    for (Product& p : products) {
        // A repeated id keeps the last product.
        listings[p.id] = std::move(p);
    }
    listingsLoaded = true;
}

void DesktopStore::LoadListings() {
    // Set before reading, so a missing or broken file is tried once and not again at each
    // purchase.
    listingsLoaded = true;
    const auto asset = Resources::Load<TextAsset>(def.listingsFolder, def.listingsName);
    if (!asset) {
        return;   // Resources said which file is missing; every product is then unavailable
    }
    nlohmann::json doc;
    JsonText::Error bad;
    if (!JsonText::Parse(asset->text, doc, &bad)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "store: %s: %s", asset->file.c_str(), bad.Describe(asset->text).c_str());
        listingsBroken = true;
        Resources::ReportBroken(asset->file);
        return;
    }
    if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "store: %s: expected {\"products\": [{\"id\", \"title\", \"price\"}, ...]}",
                     asset->file.c_str());
        listingsBroken = true;
        Resources::ReportBroken(asset->file);
        return;
    }
    for (const nlohmann::json& row : doc["products"]) {
        // The object test has to come first, since `value` throws on anything else; a missing id
        // becomes null and fails the text test.
        if (!row.is_object() || !row.value("id", nlohmann::json()).is_string()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "store: %s: a product without a text \"id\" is skipped", asset->file.c_str());
            continue;
        }
        Product p;
        p.id = row["id"].get<std::string>();
        p.title = row.value("title", p.id);
        p.price = row.value("price", "");
        listings[p.id] = p;
    }
}

// The pointer leads into `listings` and dies when SetListings clears it, so Pay copies the product
// into `asking`.
const DesktopStore::Product* DesktopStore::FindProduct(const std::string& productId) {
    if (!listingsLoaded) {
        LoadListings();
    }
    const auto it = listings.find(productId);
    return it != listings.end() ? &it->second : nullptr;
}

// ---- purchases ------------------------------------------------------------------------------

void DesktopStore::PayNX(const std::string& productId) {
    Pay(productId, false);
}

void DesktopStore::PayConsume(const std::string& productId) {
    Pay(productId, true);
}

void DesktopStore::Pay(const std::string& productId, bool consumable) {
    EnsureDialog();
    if (asking) {
        // One purchase at a time, as a phone's store sheet allows.
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "store: a purchase is already asking; %s is refused", productId.c_str());
        Post("OnAccomplish", std::to_string(StoreCode::Error));
        return;
    }
    const Product* product = FindProduct(productId);
    if (product == nullptr) {
        if (!listingsBroken) {   // a broken file was named once already
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "store: no product %s in the store's listings", productId.c_str());
        }
        Post("OnAccomplish", std::to_string(StoreCode::ItemUnavailable));
        return;
    }
    // Consumables skip this test, and Finish does not record them, so they can be bought
    // repeatedly.
    if (!consumable && Owns(productId)) {
        Post("OnAccomplish", std::to_string(StoreCode::ItemAlreadyOwned));
        return;
    }
    Asking a;
    a.product = *product;
    a.consumable = consumable;
    a.outcome = nextOutcome;
    if (!a.outcome && headless) {
        a.outcome = StoreOutcome::Cancel;
    }
    // The decided outcome is used up only here, where a dialog opens: a request refused above
    // leaves it for the next one. It also wins over the headless cancel.
    nextOutcome.reset();
    asking = a;
    Input::CapturePointer(DialogName);
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "store: asking to buy %s (%s)", productId.c_str(), product->price.c_str());
}

bool DesktopStore::Buy() {
    if (!asking) {
        return false;
    }
    Finish(StoreOutcome::Buy);
    return true;
}

bool DesktopStore::Cancel() {
    if (!asking) {
        return false;
    }
    Finish(StoreOutcome::Cancel);
    return true;
}

void DesktopStore::Finish(StoreOutcome outcome) {
    // Copied because the reset destroys the original while the product is still needed below. The
    // callers check that `asking` is set.
    const Asking a = *asking;
    asking.reset();
    if (Input::PointerCapturedBy() == DialogName) {
        Input::ReleasePointer();
    }
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "store: %s %s", a.product.id.c_str(), OutcomeName(outcome));
    // A failed payment keeps this value, so Buy reports "0", Cancel "1" and Fail "6".
    int code = StoreCode::Error;
    if (outcome == StoreOutcome::Buy) {
        code = StoreCode::Ok;
        if (!a.consumable) {
            owned.insert(a.product.id);
        }
    } else if (outcome == StoreOutcome::Cancel) {
        code = StoreCode::UserCanceled;
    }
    Post("OnAccomplish", std::to_string(code));
}

// ---- the frame ------------------------------------------------------------------------------

void DesktopStore::Post(std::string method, std::string msg) {
    pending.emplace_back(std::move(method), std::move(msg));
}

// The timers run before the queue is emptied, so a report they post goes out in the same call.
void DesktopStore::Tick(float seconds) {
    if (networkTimer) {
        *networkTimer -= seconds;
        if (*networkTimer <= 0.0f) {
            networkTimer.reset();
            Post("OnNetwork", "1");
        }
    }
    if (asking) {
        asking->elapsed += seconds;
        // An undecided dialog waits for a button without limit. With answerSeconds at 0.5 and
        // ticks of 0.2, a decided one reaches 0.2, 0.4, then 0.6 and answers on the third tick.
        if (asking->outcome && asking->elapsed >= def.answerSeconds) {
            Finish(*asking->outcome);
        }
    }
    // A report may start another purchase; what that causes waits for the next tick.
    std::vector<std::pair<std::string, std::string>> due;
    due.swap(pending);
    for (const auto& [method, msg] : due) {
        Deliver(method, msg);
    }
}

// Also called for each purchase, since the scene may have changed after Init: a dialog that is
// gone, destroyed or in another scene is replaced by a new one in the current scene.
void DesktopStore::EnsureDialog() {
    Scene* scene = Scene::Current();
    StoreDialog* live = dialog.Get();
    if (live != nullptr && !live->IsDestroyed() && live->GetScene() == scene) {
        return;
    }
    if (scene == nullptr) {
        return;   // no running scene (a plain unit test ticks by hand)
    }
    Node* node = scene->CreateNode(DialogName);
    dialog.Reset(node->AddComponent<StoreDialog>(this));
}

} // namespace rt
