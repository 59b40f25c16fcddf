/*
 * Shows a car's three mount slots, each either as an empty panel or as a point carrying the fitted
 * weapon's icon. Awake finds the six nodes and must run before Init, which stores the car,
 * registers with ItemManager and fills the slots from the player's save. Both forms of
 * ChangeWeapons end in Fit, which swaps the empty look for the fitted one.
 */
#include "game/ui/CarNewItem.h"

#include "game/app/ResourcesManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/ui/Image.h"

#include <string>

RT_REGISTER_COMPONENT(CarNewItem);

void CarNewItem::Awake() {
    rt::Node* root = GetNode();
    frontPanel.Reset(root->Find("MountPoint/Front/FrontPanel"));
    roofPanel.Reset(root->Find("MountPoint/Roof/RoofPanel"));
    rearPanel.Reset(root->Find("MountPoint/Rear/RearPanel"));
    frontPoint.Reset(root->Find("MountPoint/Front/FrontPoint"));
    roofPoint.Reset(root->Find("MountPoint/Roof/RoofPoint"));
    rearPoint.Reset(root->Find("MountPoint/Rear/RearPoint"));
    // Points start hidden, so a slot shows its empty panel until Fit switches its point on.
    SetActive(frontPoint, false);
    SetActive(roofPoint, false);
    SetActive(rearPoint, false);
}

rt::Node* CarNewItem::Point(int slot) const {
    switch (slot) {
    case 0: return frontPoint.Get();
    case 1: return roofPoint.Get();
    case 2: return rearPoint.Get();
    default: return nullptr;
    }
}

rt::Node* CarNewItem::Panel(int slot) const {
    switch (slot) {
    case 0: return frontPanel.Get();
    case 1: return roofPanel.Get();
    case 2: return rearPanel.Get();
    default: return nullptr;
    }
}

// The range is checked before MountGroup is asked. The -1 for other types makes Point return null,
// which ends ChangeWeapons before it alters anything.
int CarNewItem::SlotOf(int weaponType) {
    return weaponType >= 0 && weaponType <= 3 ? ItemManager::MountGroup(weaponType) : -1;
}

void CarNewItem::Init(const BuyCar& buyCar) {
    buy = buyCar;
    ItemManager::Initial()->AddCarNewItem(this);
    // The panels are set before the weapons: Fit hides the panel of each filled slot, and the
    // reverse order would bring the empty look back over it.
    SetActive(frontPanel, buy.pointType.one);
    SetActive(roofPanel, buy.pointType.two);
    SetActive(rearPanel, buy.pointType.three);
    ChangeWeapons();
}

void CarNewItem::ChangeWeapons() {
    const PlayerHoldCar* car = PlayerDataManager::Initial()->GetCarAll(buy._id);
    if (car == nullptr) {
        return;   // a car the player does not hold shows its empty slots only
    }
    const bool has[3] = {buy.pointType.one, buy.pointType.two, buy.pointType.three};
    for (const EquipWeapon& fitted : car->weapons) {
        // Equipment is stored in slots 0..2; a special Rear weapon sits in slot 2.
        if (fitted.weaponType >= 0 && fitted.weaponType <= 2 && has[fitted.weaponType]) {
            Fit(fitted.weaponType, fitted.weaponId);
        }
    }
}

void CarNewItem::ChangeWeapons(int weaponId, int weaponType) {
    // This type runs from 0 to 3 and must be mapped, unlike the saved ones above, which already
    // serve as slot numbers.
    const int slot = SlotOf(weaponType);
    rt::Node* point = Point(slot);
    if (point == nullptr) {
        return;
    }
    Fit(slot, weaponId);
    // Zoomed after Fit, which makes the point active.
    ButtonEvent::Initial()->WeaponItemZoom(point);
    if (auto effect = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect", FitEffect)) {
        if (rt::Node* burst = effect->Instantiate(*GetScene(), point)) {
            GetScene()->Destroy(burst, FitEffectSeconds);
        }
    }
}

void CarNewItem::Fit(int slot, int weaponId) {
    if (rt::Node* panel = Panel(slot)) {
        panel->SetActive(false);
    }
    rt::Node* point = Point(slot);
    if (point == nullptr) {
        return;
    }
    point->SetActive(true);
    // The sprite is named by the bare id: weapon 5 uses "5" in the icon folder.
    SetSprite(ComponentAt<rt::Image>(point), IconFolder, std::to_string(weaponId));
}
