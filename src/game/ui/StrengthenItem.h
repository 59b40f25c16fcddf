#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class AudioSource;
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// One held weapon in the garage's strengthen list: shows the attack now and the rise of the
// next level, and buys that level for material or a rewarded video. The garage screen
// instantiates a "StrengthenItem" template and calls Init.
class StrengthenItem : public rt::Component {
public:
    static constexpr const char* WeaponIconFolder = "UI/icon/Weapon";
    static constexpr const char* PriceIconFolder = "UI/icon/Generally";
    static constexpr const char* AttackIconFolder = "UI/Balance";
    static constexpr const char* EffectName = "upgrade_ equipment";
    static constexpr const char* FreeText = "Free";
    static constexpr float EffectSeconds = 2.0f;
    static constexpr float SoundVolume = 0.2f;

    int weaponId = 0;
    bool isBuff = false;      // a Rear weapon (buff rows)
    bool isSpecial = false;   // a special Rear weapon: values are plain numbers
    bool isBuy = false;       // the next level is paid with material
    int strenMoney = 0;       // its material price
    int index = 0;            // place in the held-weapon list

    void Init(int weaponId, bool isBuff, int index, bool isSpecial);
    // Shows the held level's attack and what the next level costs.
    void Upgrades();

    // Button actions.
    void StrengWeapon();
    void CheckInfo();
    // The next level is paid for (material taken, or a video watched).
    void Strengthen();

    void Awake() override;

private:
    void FindWidgets();
    // "%" after buff values that are percentages.
    std::string Value(float value) const;

    rt::Handle<rt::Image> attackImage;
    rt::Handle<rt::Text> attackText;
    rt::Handle<rt::Image> weaponIcon;
    rt::Handle<rt::Node> attackUp;
    rt::Handle<rt::Text> upVaule;
    rt::Handle<rt::Text> up_Text;
    rt::Handle<rt::Node> weaponInfoHint;
    rt::Handle<rt::Node> strengMAX;
    rt::Handle<rt::Node> btn_Streng;
    rt::Handle<rt::Image> strengIcon;
    rt::Handle<rt::Text> strengPrice;
    rt::Handle<rt::Node> info_Obj;
    rt::Handle<rt::Button> info_Btn;
    rt::Handle<rt::AudioSource> strengAudio;
    bool widgetsFound = false;
    bool hasNext = false;     // a next level exists to buy
};
