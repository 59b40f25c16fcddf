#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <string>
#include <vector>

class UIHomeModel;

namespace rt {
class AudioSource;
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The screen between fights: the start button, the garage button, the strip of revealed cars and
// the four property upgrades (Life, Defend, Weight, Earnings), each paid with money or a
// rewarded video as the next rung of its ladder says.
class UIHomeView : public UIBase {
public:
    // One upgrade button and the widgets under it.
    struct PropertyButton {
        int propertyType = 0;
        rt::Handle<rt::Node> node;
        rt::Handle<rt::Button> button;
        rt::Handle<rt::Text> propertyText;   // current percent
        rt::Handle<rt::Text> arrows;
        rt::Handle<rt::Text> propertyAdd;    // gain of the next level
        rt::Handle<rt::Node> price;
        rt::Handle<rt::Image> money;         // price icon
        rt::Handle<rt::Text> moneyText;
        rt::Handle<rt::Node> max;
        rt::Handle<rt::Node> multiple;       // video badge
    };

    static constexpr float SlideSeconds = 0.4f;
    static constexpr float LevelUpSeconds = 2.0f;       // the "Level_up" effect's life
    // The strip: items 310 units wide in a row padded by 385 on both ends, its content anchored
    // 160 units left of the viewport's left edge. At x = 160 - index * 310 the item `index` sits
    // in the middle of the 1080-wide viewport and the row still covers it, so the scroll view
    // leaves the position alone.
    static constexpr float CarSpacing = 310.0f;         // canvas units between strip items
    static constexpr float CarCentreOffset = 160.0f;    // strip position that centres item 0
    static constexpr const char* VideoTag = "<color=#9A1612>";
    static constexpr const char* MoneyTag = "<color=#237955>";

    UIHomeModel* model = nullptr;
    int prop = 0;                                   // the property whose video upgrade is pending
    std::vector<rt::Handle<rt::Node>> cars;         // the strip items made
    rt::Vec3 originPos;                             // where "Dynamic" rests

    UIHomeView() { LayerType = UILayer::Permanent; }

    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CreateCar();
    void Upgrade(int propertyType);
    // The rewarded video of a pending upgrade was watched.
    void UpgradeView();
    void RefreshAddTechweb(int propertyType);
    void LeftLift();
    void DefendLift();
    void WeightLift();
    void EarningsLift();

    void StartGame();
    void Refit();
    void LifePromote();
    void DefendPromote();
    void WeightPromote();
    void EarningsPromote();

    // Message handlers.
    void BossChallenge();
    void SetColor();
    void CancelInteractable();

    // The button of a property type (1 to 4), or null.
    const PropertyButton* Button(int propertyType) const;

private:
    void FindWidgets();
    // The button display of one property: price, gain, arrow and badges for its next level.
    void Lift(int propertyType);
    // The upgrade is paid: sound, effect, one level up, new display.
    void Elevate(int propertyType);
    void SetButtonsInteractable(bool value);
    void SlideAway(bool withGarage);

    rt::Handle<rt::Node> dynamic;
    rt::Handle<rt::Node> refit;
    rt::Handle<rt::Button> startGame;
    rt::Handle<rt::Text> startText;
    rt::Handle<rt::Button> refitButton;
    rt::Handle<rt::Text> modlfy;
    rt::Handle<rt::Node> carContent;
    PropertyButton buttons[4];
    rt::Handle<rt::AudioSource> upgradeSound;
};
