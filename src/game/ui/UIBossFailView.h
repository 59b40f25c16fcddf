#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>

class UIBossFailModel;

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The popup after a lost boss fight: it shows the boss gate's prize (or "Reborn" when the player
// already holds it), revives the fight by rewarded ad, or leaves for the next stage.
class UIBossFailView : public UIBase {
public:
    static constexpr const char* PrizeTitle = "Victory Reward";
    static constexpr const char* RebornTitle = "Reborn";

    UIBossFailView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Show() override;

    void Awake() override;
    void Start() override;

    void Next();
    void Restart();
    // The rewarded ad has paid.
    void ADSRestart();

    bool HasLeft() const { return left; }

private:
    void ShowPrize();
    void ShowWeapon(int weaponId);

    UIBossFailModel* model = nullptr;
    rt::Handle<rt::Node> panel;
    rt::Handle<rt::Button> nextButton;
    rt::Handle<rt::Button> restartButton;
    rt::Handle<rt::Text> title;
    rt::Handle<rt::Node> car;
    rt::Handle<rt::Image> carIcon;
    rt::Handle<rt::Node> weapon;
    rt::Handle<rt::Image> weaponItem;
    rt::Handle<rt::Image> weaponPos;
    rt::Handle<rt::Image> propertyIcon;
    rt::Handle<rt::Text> propertyText;
    rt::Handle<rt::Text> special;
    rt::Handle<rt::Node> reborn;
    bool left = false;
};
