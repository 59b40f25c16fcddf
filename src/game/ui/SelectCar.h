#pragma once

#include "game/data/CarConfig.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// One car of the home screen's strip: selects an owned car, collects fragments of a car by
// rewarded videos, or shows the progress of a car the unlock track gives for won fights. The
// home screen adds it to each "SelectCar" item it makes and calls Init.
class SelectCar : public rt::Component {
public:
    static constexpr const char* IconFolder = "UI/icon/Home";
    static constexpr const char* WinToUnlockText = "Win levels to unlock";

    int carid = 0;
    int index = 0;        // place in the strip
    BuyCar buy;           // how the car is obtained
    int buyType = 0;      // 0 once owned, else the car's purchase kind

    void Init(int carid, int index);
    // Another car was selected: this one's mark goes.
    void CloseAffirm();
    // The click on the car icon.
    void SelectCat();
    void SelectCarAffirm();
    // A rewarded video for one fragment was watched.
    void BuyCarVideo();

    bool Clickable() const { return click.Get() != nullptr; }

private:
    void FindWidgets();
    void SetIcon(const std::string& name);
    void MakeClickable();
    // Owned now: the car (with the weapon it comes with) joins the player's cars.
    void AddToGarage();
    // Just unlocked: the new-car mark, and the strip scrolls to it.
    void MarkNew();
    void ShowProgress(int count, int price);

    rt::Handle<rt::Image> selectCar;
    rt::Handle<rt::Node> affirm;
    rt::Handle<rt::Node> videoIcon;
    rt::Handle<rt::Text> videoText;
    rt::Handle<rt::Node> unlocking;
    rt::Handle<rt::Text> unlockingText;
    rt::Handle<rt::Node> newCar;
    rt::Handle<rt::Button> click;
};
