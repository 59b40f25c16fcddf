#pragma once

#include "game/data/CarConfig.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

namespace rt {
class Image;
class Node;
} // namespace rt

// The garage's showcase car: which mount points the car has (an empty-slot panel each) and the
// icon of the weapon fitted to each. The garage screen adds it to the "Car<id>" template it shows
// and calls Init; fitting a weapon reaches it through ItemManager::RefreshCar.
class CarNewItem : public rt::Component {
public:
    static constexpr const char* IconFolder = "UI/icon/MountWeapon";
    static constexpr const char* FitEffect = "SoulExplosionOrange";
    static constexpr float FitEffectSeconds = 1.0f;

    BuyCar buy;

    void Awake() override;

    void Init(const BuyCar& buyCar);
    // Shows every weapon fitted to the car at a mount point the car has.
    void ChangeWeapons();
    // A weapon was just fitted: its point shows it, with the zoom and the burst.
    void ChangeWeapons(int weaponId, int weaponType);

    // The point (fitted look) and panel (empty look) of a slot 0 Front, 1 Roof, 2 Rear; null
    // for any other slot or when the template lacks it.
    rt::Node* Point(int slot) const;
    rt::Node* Panel(int slot) const;

private:
    // Slot 0..2, or -1, for a weapon type 0..3.
    static int SlotOf(int weaponType);
    void Fit(int slot, int weaponId);

    rt::Handle<rt::Node> frontPanel;
    rt::Handle<rt::Node> roofPanel;
    rt::Handle<rt::Node> rearPanel;
    rt::Handle<rt::Node> frontPoint;
    rt::Handle<rt::Node> roofPoint;
    rt::Handle<rt::Node> rearPoint;
};
