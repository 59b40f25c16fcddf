#pragma once

#include "game/app/ModelBase.h"
#include "game/data/CarConfig.h"
#include "game/data/UpgradeConfig.h"
#include "game/data/WeaponConfig.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <vector>

namespace rt {
class Node;
} // namespace rt

// The weapon (or car) whose description the garage was last asked to show.
struct InfoData {
    int infoID = 0;            // a weapon id
    rt::Vec3 pos;              // world position of the info button that asked
    uint8_t carOrWeapon = 0;   // 1: a weapon
};

// The garage's data: the car, upgrade and weapon tables as they stood at start-up, the lookups
// its screen and list items make in them, and the description last asked for.
class UIRefitModel : public ModelBase {
public:
    CarConfig cars;
    UpgradeConfig upgrade;
    WeaponConfig weapon;
    int infoID = 0;
    InfoData selectInfo;

    void Load() override;

    // Lookups: the first row in table order that matches, or null.
    const CarAll* GetCarAll(int carId) const;
    const BuyCar* GetBuyCar(int carId) const;
    // The upgradeValue of that property ladder rung; -1 when there is none.
    int GetProperty(int property, int level) const;
    const std::vector<BuffWeaponUpgrade>& GetBuffWeaponUpgrade() const { return upgrade.buffWeaponUpgrade; }
    const std::vector<WeaponUpgrade>& GetWeaponUpgrade() const { return upgrade.weaponUpgrade; }
    const BuffWeaponUpgrade* GetBuffWeaponUpgrade(int weaponId, int level) const;
    const WeaponUpgrade* GetWeaponUpgrade(int weaponId, int level) const;
    const BuffWeapon* GetBuffWeapon(int id) const;
    const Weapon* GetWeapon(int id) const;
    const BuyWeapon* GetBuyWeapon(int id) const;

    // World position of a widget on the screen canvas, as the description popup reads it: canvas
    // units from the canvas's centre, 192 to the world unit (the 1920 reference units tall are 10
    // world units), so the middle of the screen is x = 0 and its edges about +-2.8.
    static constexpr float CanvasUnitsPerWorldUnit = 192.0f;
    static rt::Vec3 WorldPosition(const rt::Node& widget);
    // The canvas units from the canvas's bottom left of a world position (its inverse).
    static rt::Vec2 CanvasPoint(rt::Vec3 world, const rt::Node& onCanvas);

    const InfoData& GetIndex() const { return selectInfo; }
    // pos is the asking info button's WorldPosition(); the popup picks its side by pos.x.
    void SelectIndex(int selectID, rt::Vec3 pos, uint8_t carOrWeapon);
};
