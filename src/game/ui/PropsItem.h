#pragma once

#include "game/save/MysteryShop.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// One weapon of the mystery shop's daily offer: its picture, mount, value and description, and
// the price in coins or in rewarded videos. Buying adds the weapon to the garage and takes it
// out of the shop's stock for good.
class PropsItem : public rt::Component {
public:
    static constexpr int MoneyGoods = 0;   // buyType
    static constexpr int VideoGoods = 1;
    static constexpr const char* ObtainedLabel = "Obtained";
    static constexpr const char* PriceFolder = "UI/icon/Shopping";
    static constexpr const char* NullText = "null";   // the tables' "no description"

    int weaponId = 0;
    int buyType = 0;
    int price = 0;        // coins, or videos needed
    int weaponType = 0;   // 0 Front, 1 Roof, 2 Rear, 3 special Rear

    void Awake() override;
    void Start() override;

    void Init(const MysteryShopGoods& goods);
    // The price button.
    void PurChase();

    // The state change of a watched video for a weapon of the offer, whether or not its item
    // still stands: one more video counted, the weapon granted once `price` are watched. True
    // when this video granted it.
    static bool VideoWatched(int weaponId, int weaponType, int price);
    // "2/5".
    static std::string VideoPriceText(int watched, int price);

    bool IsBought() const { return bought; }

private:
    static void Grant(int weaponId, int weaponType);
    void ShowProperty();
    void MarkBought();

    rt::Handle<rt::Image> weaponItem;
    rt::Handle<rt::Image> critical;
    rt::Handle<rt::Node> obtained;
    rt::Handle<rt::Image> obtainedImage;
    rt::Handle<rt::Text> obtainedText;
    rt::Handle<rt::Button> purchase__Btn;
    rt::Handle<rt::Image> moneyIcon;
    rt::Handle<rt::Text> awardMoney;
    rt::Handle<rt::Text> special;
    rt::Handle<rt::Image> weaponPos;
    rt::Handle<rt::Image> propertyIcon;
    rt::Handle<rt::Text> propertyText;
    bool bought = false;
};
