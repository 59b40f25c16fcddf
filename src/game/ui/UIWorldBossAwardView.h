#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// Shown once the world boss falls: what the boss left behind (its weapon, or the coins or
// material when the table gives no weapon), then on to the world-boss victory screen.
class UIWorldBossAwardView : public UIBase {
public:
    static constexpr const char* ObtainedLabel = "Obtained";
    static constexpr const char* OkLabel = "OK";
    static constexpr const char* WeaponIconFolder = "UI/icon/Weapon";
    static constexpr const char* CurrencyIconFolder = "UI/icon/Shopping";

    // The picture of the prize: the weapon's id, or a currency icon when no weapon is given.
    static std::string PrizeIcon(int awardType, int rewardType, int rewardID);
    static bool GivesWeapon(int rewardType) { return rewardType != 4 && rewardType != 5; }

    UIWorldBossAwardView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Show() override;

    void Awake() override;
    void Start() override;

    void Confirm();

private:

    rt::Handle<rt::Node> window;
    rt::Handle<rt::Image> showWeapon;
    rt::Handle<rt::Button> okButton;
    rt::Handle<rt::Text> okText;
    rt::Handle<rt::Text> obtainedText;
    bool left = false;
};
