#pragma once

#include "game/data/UpgradeConfig.h"
#include "game/data/WeaponConfig.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
} // namespace rt

// One weapon in an equip list of the garage: shows its attack and level, buys it for money,
// collects its fragments by rewarded videos, shows the gate it unlocks at, and fits it to the
// selected car. The garage screen instantiates a "WeaponItem" template and calls one Init.
class WeaponItem : public rt::Component {
public:
    static constexpr const char* WeaponIconFolder = "UI/icon/Weapon";
    static constexpr const char* BuyIconFolder = "UI/icon/Generally";
    static constexpr const char* AttackIconFolder = "UI/Balance";
    static constexpr int GatesPerStage = 15;        // the "Level N" of a gate-unlocked weapon
    static constexpr int NoteLevelsUp = 7;          // the joint note rises to the garage screen's top

    BuyWeapon buy;          // how the weapon is obtained
    int weaponType = 0;     // 0 Front, 1 Roof, 2 Rear, 3 special Rear (from the show entry)
    int weaponID = 0;       // from the show entry

    // Buff weapons (types 2 and 3); isSpecial shows the value as a plain number.
    void Init(const BuyWeapon& buy, const BuffWeapon& weapon, const BuffWeaponUpgrade& upgrade, bool isSpecial);
    // Plain weapons (types 0 and 1).
    void Init(const BuyWeapon& buy, const Weapon& weapon, const WeaponUpgrade& upgrade);

    int GetWeaponType() const { return weaponType; }
    // Another weapon took this item's mount point.
    void SelectOtherWeapon();

    // Button actions.
    void WeaponBuy();
    void SelectWeapon();
    void CheckInfo();
    // A rewarded video for one fragment was watched.
    void BuyWeaponView();

    // A table value as a number reads: 12.5, 10, 0.8.
    static std::string GeneralNumber(float value);
    // The weapon's picture from the icon folder, or a clear bay when it has none.
    static void SetWeaponIcon(const rt::Handle<rt::Image>& icon, int weaponId);

    void Awake() override;
    // The joint note waits for the next press to go away.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindWidgets();
    void WeaponInfo(const BuyWeapon& row, const std::string& introduce);
    // Bought or unlocked: the item offers Select now.
    void ShowOwned();
    void ShowJointNote();

    rt::Handle<rt::Image> attackImage;
    rt::Handle<rt::Text> attackText;
    rt::Handle<rt::Image> weaponIcon;
    rt::Handle<rt::Node> btn_Buy;
    rt::Handle<rt::Image> buyIcon;
    rt::Handle<rt::Text> buyPrice;
    rt::Handle<rt::Node> btn_Select;
    rt::Handle<rt::Node> select;
    rt::Handle<rt::Node> btn_Unlock;
    rt::Handle<rt::Text> unlockPrice;
    rt::Handle<rt::Node> info_Obj;
    rt::Handle<rt::Button> info_Btn;
    rt::Handle<rt::Node> weaponJoint;
    rt::Handle<rt::CanvasGroup> group;
    rt::Handle<rt::Text> weaponLevel;
    bool widgetsFound = false;
    long long noteShownFrame = -1;   // the press that showed the note does not hide it
};
