/*
 * Drives one weapon entry of the garage list, from the table rows it is given to the buttons it
 * offers. Either Init() fills the attack, icon and level, then WeaponInfo() picks the state: held
 * and fitted, held but not fitted, or still to be obtained by money, video fragments or gate.
 * Buying ends in ShowOwned(), and SelectWeapon() fits the weapon or raises a note when the car has
 * no mount for it. That note may be moved out of the item's own subtree, so hiding and destroying
 * it need separate care.
 */
#include "game/ui/WeaponItem.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/CarNewItem.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRefitModel.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <charconv>
#include <cmath>
#include <functional>

RT_REGISTER_COMPONENT(WeaponItem);

namespace {

// Purchase kinds of the weapon table.
constexpr int kByMoney = 1;
constexpr int kByVideo = 2;
constexpr int kByGate = 3;

constexpr const char* kNullText = "null";

// Hooks the action to the node's Button and returns a handle to it. With no node or no Button the
// handle is empty and nothing is hooked.
rt::Handle<rt::Button> BindButton(rt::Node* node, const rt::Object* owner, std::function<void()> action) {
    rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
    if (button != nullptr) {
        button->onClick.AddListener(owner, std::move(action));
    }
    return rt::Handle<rt::Button>(button);
}

std::string Fraction(int count, int price) {
    return std::to_string(count) + "/" + std::to_string(price);
}

} // namespace

std::string WeaponItem::GeneralNumber(float value) {
    // Table values carry at most a few decimals; rounding to three keeps a difference such as
    // 9.6 - 8.8 from showing float noise (0.7999997).
    const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    char buffer[32];
    // The shortest digits that read back as the same double are written, so 12.5 stays "12.5" and
    // 10 has no decimals. The comparison also catches negative zero: -0.0004 rounds to -0.0, which
    // would otherwise print as "-0".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0.0 ? 0.0 : rounded);
    return std::string(buffer, result.ptr);
}

void WeaponItem::SetWeaponIcon(const rt::Handle<rt::Image>& icon, int weaponId) {
    rt::Image* image = icon.Get();
    if (image == nullptr) {
        return;
    }
    // The template's bay stays empty (a clear picture) until a weapon's picture is found.
    image->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>(WeaponIconFolder, std::to_string(weaponId)));
    // Set both ways, so that an icon cleared earlier becomes visible again once a picture is
    // found.
    image->color.a = image->sprite ? 1.0f : 0.0f;
}

void WeaponItem::Awake() {
    FindWidgets();
    SetActive(weaponJoint, false);
}

void WeaponItem::OnDisable() {
    // The note belongs to the list in view: a page slid away or closed takes it along.
    SetActive(weaponJoint, false);
}

void WeaponItem::OnDestroy() {
    // The note may have been lifted out of the item; it goes with it.
    rt::Node* note = weaponJoint.Get();
    // A note still below the item is destroyed with it, so just a lifted one has to be destroyed
    // by hand, and that needs a scene.
    if (note != nullptr && !note->IsChildOf(GetNode()) && GetScene() != nullptr) {
        GetScene()->Destroy(note);
    }
}

// Called from Awake() and from both Init() forms, so the widgets are ready whichever runs first.
// The flag keeps the work to one pass: a second one would add the click listeners again, and a
// single tap on Buy would then pay twice.
void WeaponItem::FindWidgets() {
    if (widgetsFound) {
        return;
    }
    widgetsFound = true;
    rt::Node* root = GetNode();
    attackImage = ComponentAt<rt::Image>(root->Find("Attack"));
    attackText = ComponentAt<rt::Text>(root->Find("Attack/AttackText"));
    weaponIcon = ComponentAt<rt::Image>(root->Find("WeaponIcon"));
    btn_Buy.Reset(root->Find("WeaponBtn/Btn_Buy"));
    buyIcon = ComponentAt<rt::Image>(root->Find("WeaponBtn/Btn_Buy/BuyIcon"));
    buyPrice = ComponentAt<rt::Text>(root->Find("WeaponBtn/Btn_Buy/BuyPrice"));
    btn_Select.Reset(root->Find("WeaponBtn/Btn_Select"));
    select.Reset(root->Find("WeaponBtn/Select"));
    btn_Unlock.Reset(root->Find("WeaponBtn/Btn_Unlock"));
    unlockPrice = ComponentAt<rt::Text>(root->Find("WeaponBtn/Btn_Unlock/UnlockPrice"));
    info_Obj.Reset(root->Find("Info_Obj"));
    weaponJoint.Reset(root->Find("WeaponJoint"));
    if (rt::Node* note = weaponJoint.Get()) {
        // The template's own CanvasGroup is used if there is one; otherwise one is added, so that
        // ShowJointNote() has an alpha to set.
        group.Reset(note->GetComponent<rt::CanvasGroup>() != nullptr ? note->GetComponent<rt::CanvasGroup>()
                                                                     : note->AddComponent<rt::CanvasGroup>());
    }
    weaponLevel = ComponentAt<rt::Text>(root->Find("Level/LevelValue"));

    BindButton(btn_Buy.Get(), this, [this] { WeaponBuy(); });
    BindButton(btn_Select.Get(), this, [this] { SelectWeapon(); });
    info_Btn = BindButton(info_Obj.Get(), this, [this] { CheckInfo(); });
}

void WeaponItem::Init(const BuyWeapon& row, const BuffWeapon& weapon, const BuffWeaponUpgrade& upgrade,
                      bool isSpecial) {
    FindWidgets();
    // A special Rear weapon deals damage; the others give a percentage.
    const std::string value = GeneralNumber(upgrade.buffUpgradeAttack);
    SetText(attackText, isSpecial ? value : value + "%");
    SetSprite(attackImage, AttackIconFolder, isSpecial ? "icon_Attack_mini" : "icon_buff_mini");
    SetWeaponIcon(weaponIcon, row._id);
    SetText(weaponLevel, "LV:" + std::to_string(upgrade.level));
    WeaponInfo(row, weapon.introduce);
}

void WeaponItem::Init(const BuyWeapon& row, const Weapon& weapon, const WeaponUpgrade& upgrade) {
    FindWidgets();
    SetText(attackText, std::to_string(upgrade.upgradeAttack));
    SetSprite(attackImage, AttackIconFolder, "icon_Attack_mini");
    SetWeaponIcon(weaponIcon, row._id);
    SetText(weaponLevel, "LV:" + std::to_string(upgrade.level));
    WeaponInfo(row, weapon.introduce);
}

// Settles which buttons show. It stores the row for later clicks, since WeaponBuy() and
// BuyWeaponView() read the price from it, and takes the id and type from the show entry. Without
// such an entry the row's id is used and weaponType keeps its earlier value.
void WeaponItem::WeaponInfo(const BuyWeapon& row, const std::string& introduce) {
    buy = row;
    weaponID = row._id;
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (const WeaponShow* show = player->GetWeaponShow(row._id)) {
        weaponType = show->weaponType;
        weaponID = show->id;
    }
    SetActive(info_Obj, introduce != kNullText);

    // A held weapon returns before the purchase switch, so a gate weapon that was already granted
    // is not added again.
    if (player->GetSpecificHoldWeapon(weaponID) != nullptr) {
        SetActive(btn_Buy, false);
        SetActive(btn_Unlock, false);
        const bool fitted = player->GetCarWeapon(weaponID);
        SetActive(btn_Select, !fitted);
        SetActive(select, fitted);
        if (fitted) {
            // A weapon that is already fitted is registered here just as SelectWeapon() registers
            // a newly fitted one.
            ItemManager::Initial()->AddWeapon(this);
        }
        return;
    }

    // Both ways of obtaining the weapon are turned on first, then each known purchase kind hides
    // the one it does not use.
    SetActive(btn_Buy, true);
    SetActive(btn_Unlock, true);
    SetActive(btn_Select, false);
    SetActive(select, false);
    switch (buy.purchase) {
    case kByGate:
        SetActive(btn_Buy, false);
        if (player->GetGate().gateNumber >= buy.price) {
            // Reached: the weapon is the player's; the list shows it held when next built.
            player->AddWeapon(weaponID, weaponType);
        } else {
            // Gates are grouped by fifteen with integer division and stages count from 1: price 30
            // gives 30 / 15 + 1 = "Level 3", while 29 gives "Level 2".
            SetText(unlockPrice, "Level " + std::to_string(buy.price / GatesPerStage + 1));
        }
        break;
    case kByVideo:
        SetActive(btn_Unlock, false);
        SetSprite(buyIcon, BuyIconFolder, "icon_Video");
        SetText(buyPrice, Fraction(player->GetPlayerWeaponDebri(weaponID), buy.price));
        break;
    case kByMoney:
        SetActive(btn_Unlock, false);
        SetSprite(buyIcon, BuyIconFolder, "icon_Money");
        SetText(buyPrice, std::to_string(buy.price));
        break;
    default:
        break;
    }
}

// Select is offered, not shown as done, because obtaining a weapon does not fit it to the car.
void WeaponItem::ShowOwned() {
    SetActive(btn_Buy, false);
    SetActive(btn_Unlock, false);
    SetActive(btn_Select, true);
    SetActive(select, false);
}

void WeaponItem::SelectOtherWeapon() {
    SetActive(btn_Select, true);
    SetActive(select, false);
}

void WeaponItem::WeaponBuy() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (buy.purchase == kByMoney) {
        // The money is taken before anything is granted. If that is refused, the shop opens and
        // the item stays as it was.
        if (!player->SubtractMoney(buy.price, CurrencyType::Money)) {
            UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
            return;
        }
        GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockWeapon, weaponID));
        player->AddWeapon(weaponID, weaponType);
        ShowOwned();
        AudioManager::Initial()->PlayBuy();
    } else if (buy.purchase == kByVideo) {
        // Nothing is granted at the click; the fragment is added in BuyWeaponView() once the video
        // has paid.
        SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &WeaponItem::BuyWeaponView));
    }
}

void WeaponItem::BuyWeaponView() {
    // "all_video" went out with the payout itself (SDKManager counts every rewarded ad once).
    SDKManager::Initial()->SDKTime();
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddWeaponDebri(weaponID, 1);
    // Read back after adding, so the text and the test use the stored count. With a price of 3,
    // going from 1 to 2 shows "2/3", and the next video reaches 3 and grants the weapon.
    const int count = player->GetPlayerWeaponDebri(weaponID);
    // At or past the price: fragments won elsewhere may have carried the count beyond it.
    if (count < buy.price) {
        SetText(buyPrice, Fraction(count, buy.price));
        return;
    }
    player->AddWeapon(weaponID, weaponType);
    player->RemoveWeaponDebri(weaponID);
    ShowOwned();
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockWeapon, weaponID));
    AudioManager::Initial()->PlayBuy();
}

// Maps the weapon's type to a mount of the selected car: types 0 and 1 have their own slots, while
// 2 and 3 share slot 2. A car without point data counts as having no mount, so the note appears.
// An unknown type returns without changing anything.
void WeaponItem::SelectWeapon() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    ItemManager* items = ItemManager::Initial();
    const int carId = player->GetSelectCar();
    const PointType* points = items->GetBuyCarPoint(carId);
    bool hasPoint = false;
    int slot = 0;
    switch (weaponType) {
    case 0: hasPoint = points != nullptr && points->one; slot = 0; break;
    case 1: hasPoint = points != nullptr && points->two; slot = 1; break;
    case 2:
    case 3: hasPoint = points != nullptr && points->three; slot = 2; break;
    default: return;
    }
    if (!hasPoint) {
        ShowJointNote();
        return;
    }
    player->CarEquipWeapon(carId, slot, weaponID);
    items->AddWeapon(this);
    // The item's own buttons are set after AddWeapon(), so it ends up marked as selected whatever
    // that call does to the buttons.
    SetActive(btn_Select, false);
    SetActive(select, true);
    AudioManager::Initial()->PlayEquipmentsound();
    items->RefreshCar(weaponID, slot);
}

void WeaponItem::ShowJointNote() {
    rt::Node* note = weaponJoint.Get();
    if (note == nullptr) {
        return;
    }
    if (rt::CanvasGroup* fade = group.Get()) {
        fade->alpha = 1.0f;
    }
    // Lifted to the garage screen's top so that it draws over the whole list, where it stands.
    // It climbs no further than the screen itself, should the list sit less deep.
    rt::Node* top = GetNode();
    // Stops at the first node that carries a UIBase, at a node without a parent, or after
    // NoteLevelsUp steps.
    for (int i = 0; i < NoteLevelsUp && top->Parent() != nullptr && top->GetComponent<UIBase>() == nullptr; ++i) {
        top = top->Parent();
    }
    // Skipped when an earlier showing has already lifted the note there, or when the item has
    // nowhere higher to put it.
    if (note->Parent() != top && top != GetNode()) {
        rt::RectTransform* rect = note->GetComponent<rt::RectTransform>();
        // The canvas position is read before the parent changes and written back afterwards,
        // because the move alone might shift the note.
        const rt::Vec2 at = rect != nullptr ? rect->CanvasPosition() : rt::Vec2{};
        note->SetParent(top, true);
        note->SetAsLastSibling();
        if (rect != nullptr) {
            rect->SetCanvasPosition(at);
        }
    }
    note->SetActive(true);
    // Update() ignores presses in this frame, so the press that raised the note cannot also close
    // it.
    noteShownFrame = rt::Time::frameCount;
}

// A press anywhere closes the note, not just one on this item. It is deactivated rather than
// destroyed, so ShowJointNote() can use it again.
void WeaponItem::Update() {
    rt::Node* note = weaponJoint.Get();
    if (note == nullptr || !note->ActiveSelf() || rt::Time::frameCount == noteShownFrame) {
        return;
    }
    for (const rt::Input::PointerSample& sample : rt::Input::PointerSamples()) {
        if (sample.phase == rt::Input::PointerPhase::Down) {
            note->SetActive(false);
            return;
        }
    }
}

void WeaponItem::CheckInfo() {
    // Where the asking button stands picks the popup's side.
    const rt::Node* button = info_Obj.Get() != nullptr ? info_Obj.Get() : GetNode();
    // The model gets its selection before the message goes out, so the weapon is already chosen
    // when a listener opens the details. Without a model the message is still sent.
    if (UIRefitModel* model = ModelManager::Initial()->GetT<UIRefitModel>()) {
        model->SelectIndex(weaponID, UIRefitModel::WorldPosition(*button), 1);
    }
    MessageManage::Initial()->Send(MessageEnum::PlayCheckInfo);
}
