/*
 * Runs one car's button on the selection strip. Init finds out whether the car is owned and, if
 * not, how it can be had, then sets picture, badges and click handler to suit. buyType carries the
 * outcome to SelectCat: 0 selects the car, kByVideo shows an ad, and other kinds ignore the press.
 * A car gained in Init or by a video resets it to 0. ItemManager is told which item holds the
 * selection, so that the mark can move from one item to another.
 */
#include "game/ui/SelectCar.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(SelectCar);

namespace {

// Purchase kinds of the car table.
constexpr int kByVideo = 2;
constexpr int kByFragments = 3;
constexpr int kByTask = 4;

void Show(const rt::Handle<rt::Node>& node, bool value) {
    if (rt::Node* n = node.Get()) {
        n->SetActive(value);
    }
}

std::string Progress(int count, int price) {
    return std::to_string(count) + "/" + std::to_string(price);
}

} // namespace

// Called from Init and not from Awake, so Init needs nothing but the node tree. The badges all lie
// under CarIcom, and the paths must match the child names as spelled.
void SelectCar::FindWidgets() {
    rt::Node* root = GetNode();
    selectCar = ComponentAt<rt::Image>(root->Find("CarIcom"));
    affirm.Reset(root->Find("CarIcom/Affirm"));
    videoIcon.Reset(root->Find("CarIcom/VideoIcom"));
    videoText = ComponentAt<rt::Text>(root->Find("CarIcom/VideoIcom/Text"));
    unlocking.Reset(root->Find("CarIcom/unlocking"));
    unlockingText = ComponentAt<rt::Text>(root->Find("CarIcom/unlocking/Text"));
    newCar.Reset(root->Find("CarIcom/NewCar"));
}

void SelectCar::Init(int carId, int itemIndex) {
    carid = carId;
    index = itemIndex;
    FindWidgets();
    Show(newCar, false);
    Show(affirm, false);
    PlayerDataManager* player = PlayerDataManager::Initial();
    ItemManager* items = ItemManager::Initial();
    // The row is copied into the item, so BuyCarVideo can read the price later without another
    // lookup.
    if (const BuyCar* row = items->GetBuyCar(carid)) {
        buy = *row;
    }

    // Ownership is tested first and returns early, so the table's purchase kind no longer matters
    // once the player has the car.
    if (player->GetCarExist(carid)) {
        SetIcon("btn_" + std::to_string(carid));
        MakeClickable();
        Show(videoIcon, false);
        Show(unlocking, false);
        if (player->GetSelectCar() == carid) {
            Show(affirm, true);
            // Registers the item that shows the mark, as SelectCarAffirm does when the selection
            // changes.
            items->AddSelectCar(this);
        }
        buyType = 0;
        return;
    }

    buyType = buy.purchase;
    const int count = player->GetPlayerCarDebri(carid);
    switch (buyType) {
    // Clickable before it is owned, because the press is how the player pays.
    case kByVideo:
        MakeClickable();
        Show(unlocking, false);
        SetIcon("btn_" + std::to_string(carid));
        if (rt::Text* t = videoText.Get()) t->SetText(Progress(count, buy.price));
        break;
    case kByFragments:
        Show(unlocking, false);
        SetIcon("btn_" + std::to_string(carid));
        if (rt::Text* t = videoText.Get()) t->SetText(Progress(count, buy.price));
        // Until the count reaches the price the item has no click handler: at 9 of 10 it shows
        // progress, at 10 of 10 the car is handed over on the spot.
        if (count >= buy.price) {
            // Enough fragments were won elsewhere: the car is the player's now.
            AddToGarage();
            // The car is in the garage by now, and MarkNew sets buyType to 0, so this handler will
            // select it.
            MakeClickable();
            Show(videoIcon, false);
            MarkNew();
        }
        break;
    case kByTask: {
        Show(videoIcon, false);
        // The "_b" picture stands for the car while it is locked; the unlocking branch below swaps
        // in the normal one.
        SetIcon("btn_" + std::to_string(carid) + "_b");
        const CarUnlock* task = player->GetCarUnlock(carid);
        // With no task record the item keeps the locked picture and shows no progress panel.
        if (task == nullptr) {
            Show(unlocking, false);
            break;
        }
        const int wins = player->GetUnlockCount();
        if (!task->openTask) {
            // The -1 marks a task that is not open yet; a count of 0 would show as 0 percent
            // progress.
            ShowProgress(-1, buy.price);
        } else if (wins < buy.price) {
            ShowProgress(wins, buy.price);
        } else {
            MakeClickable();
            Show(unlocking, false);
            AddToGarage();
            SetIcon("btn_" + std::to_string(carid));
            // Moves on after this car is in the garage. Here buy.price is the number of wins
            // needed, not an amount of money.
            player->NextTask();
            MarkNew();
        }
        break;
    }
    default:
        // Not offered on the strip: no button and no picture.
        Show(videoIcon, false);
        Show(unlocking, false);
        SetIcon("");
        break;
    }
}

// A negative count means that the task is closed: black panel, white text and the fixed label. An
// open task has a white panel, black text and a percentage. Both keep their alpha.
void SelectCar::ShowProgress(int count, int price) {
    Show(unlocking, true);
    const bool open = count >= 0;
    if (rt::Node* panel = unlocking.Get()) {
        if (auto* image = panel->GetComponent<rt::Image>()) {
            const float c = open ? 1.0f : 0.0f;
            image->color = rt::Color{c, c, c, image->color.a};
        }
    }
    if (rt::Text* t = unlockingText.Get()) {
        const float c = open ? 0.0f : 1.0f;
        t->color = rt::Color{c, c, c, t->color.a};
        // Multiplies before dividing, since 3 / 8 alone would be 0 in integers; 3 wins of 8 give
        // 37. A price of 0 counts as 100 percent and avoids a division by zero.
        t->SetText(open ? ButtonEvent::UnlockingText(price > 0 ? count * 100 / price : 100) : WinToUnlockText);
    }
}

void SelectCar::SetIcon(const std::string& name) {
    rt::Image* icon = selectCar.Get();
    if (icon == nullptr) {
        return;
    }
    // An empty name skips the load and clears the picture, which the default branch of Init relies
    // on.
    icon->SetSprite(name.empty() ? nullptr : ResourcesManager::Initial()->LoadRes<rt::Sprite>(IconFolder, name));
    // No picture draws nothing, not a blank box.
    icon->color.a = icon->sprite ? 1.0f : 0.0f;
}

void SelectCar::MakeClickable() {
    rt::Image* icon = selectCar.Get();
    // Init may run again on the same item; without this test each run would add another button and
    // listener.
    if (icon == nullptr || click.Get() != nullptr) {
        return;
    }
    rt::Button* button = icon->GetNode()->AddComponent<rt::Button>();
    // SelectCat reads buyType at the press, so the same listener serves a video car before and
    // after it is won.
    button->onClick.AddListener(this, [this] { SelectCat(); });
    click.Reset(button);
}

void SelectCar::AddToGarage() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const CarAll* car = ItemManager::Initial()->GetCarAll(carid);
    // Of the weapons a car brings, the first is used. It is added to the player's weapons before
    // the car is stored with it. The empty test guards front().
    if (car != nullptr && car->bring && !car->bringWeapon.empty()) {
        const BringWeapon& weapon = car->bringWeapon.front();
        player->AddWeapon(weapon.bringWeaponID, weapon.bringWeaponSite);
        player->AddCar(carid, weapon.bringWeaponSite, weapon.bringWeaponID);
    } else {
        player->AddCar(carid);
    }
}

void SelectCar::MarkNew() {
    Show(newCar, true);
    // From now on a press selects the car.
    buyType = 0;
    ItemManager* items = ItemManager::Initial();
    items->SetIsNewUnlock(true);
    // Passes the item's position from Init, not the car id.
    items->SetSelerCarIndex(index);
}

void SelectCar::CloseAffirm() {
    Show(affirm, false);
}

void SelectCar::SelectCat() {
    if (buyType == kByVideo) {
        // The wrapper runs the callback while this item is alive, which it must be because
        // BuyCarVideo uses its members.
        SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &SelectCar::BuyCarVideo));
    } else if (buyType == 0) {
        Show(newCar, false);
        SelectCarAffirm();
    } else {
        // Other kinds leave before the click effect, so a press that does nothing gives no
        // feedback.
        return;
    }
    if (rt::Image* icon = selectCar.Get()) {
        ButtonEvent::Initial()->ClickButton(icon->GetNode());
    }
}

void SelectCar::SelectCarAffirm() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Pressing the selected car again sends no second message and leaves the mark alone.
    if (player->GetSelectCar() == carid) {
        return;
    }
    // Stored before the message goes out, so a receiver that asks for the selected car gets this
    // one.
    player->SetSelectCar(carid);
    MessageManage::Initial()->Send(MessageEnum::SelectCreatePlayer);
    ItemManager* items = ItemManager::Initial();
    // The old mark is cleared before this item is registered and shows its own; in the other order
    // the clearing could take the new mark away too.
    items->CloseAffirm();
    items->AddSelectCar(this);
    Show(affirm, true);
}

void SelectCar::BuyCarVideo() {
    // "all_video" went out with the payout itself (SDKManager counts every rewarded ad once).
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Added before the count is read, so the comparison includes this video: with a price of 3 and
    // 2 counted, this one unlocks the car.
    player->AddCarDebri(carid, 1);
    const int count = player->GetPlayerCarDebri(carid);
    if (count < buy.price) {
        if (rt::Text* t = videoText.Get()) t->SetText(Progress(count, buy.price));
        return;
    }
    AddToGarage();
    // The counted videos are dropped once the car has been handed over; a video short of the price
    // returns above and keeps its count.
    player->RemoveCarDebri(carid);
    Show(videoIcon, false);
    // The listener made in Init stays in place, and with 0 the next press selects the car instead
    // of showing another ad.
    buyType = 0;
    Show(newCar, true);
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockCar, carid));
}
