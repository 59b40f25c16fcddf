#pragma once

#include "game/save/PlayerData.h"
#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <string>

namespace rt {
class Animator;
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The hub bar over the home screen, for the whole run: the money with its "+" (a random amount
// of money for a rewarded video), and the entries of the side features: settings, tasks with
// their red dot, shop, mystery shop, the bonus round with its cool-down and the world boss with
// its countdown. Its feature buttons slide out for the garage, the bar rises when a fight starts,
// and its "Transition" leads into a bonus round or a world-boss fight.
class UIDisPlayView : public UIBase {
public:
    static constexpr int RollLimit = 5;               // money draws a day, shared with the shop
    static constexpr int CoinsPerFold = 1000;         // the money "+" pays the fold times this
    static constexpr int LastInterestStage = 5;       // the bonus round is offered up to this stage
    static constexpr float RaiseSeconds = 0.4f;       // the bar leaving for a fight
    static constexpr float MoveOutSeconds = 0.3f;     // the feature buttons leaving for the garage
    static constexpr const char* SeeYouTomorrow = "See you tomorrow";
    static constexpr const char* CheckYourTask = "Check your Task !";
    static constexpr const char* BeginText = "<color=#ffffff>Begin</color>";
    static constexpr const char* CoolDownTag = "<color=#ff3600>";
    static constexpr const char* StartState = "Transition_start";
    // The template anchors the money and settings to the screen's top edge and the feature
    // buttons to the middle of the play area, as the stage map is, so one root place serves
    // short and tall displays alike.
    inline static const rt::Vec3 RootPos{0.0f, 0.0f, 0.0f};
    inline static const rt::Vec3 RaisedPos{0.0f, 400.0f, 0.0f};
    // Where MoveBack puts the feature buttons, and where MoveOut sends them.
    inline static const rt::Vec3 TaskRest{0.0f, 16.0f, 0.0f};
    inline static const rt::Vec3 ShopRest{-10.6f, 0.0f, 0.0f};
    inline static const rt::Vec3 InterestRest{4.0f, 0.0f, 0.0f};
    inline static const rt::Vec3 MysteryShopRest{-12.0f, 0.0f, 0.0f};
    inline static const rt::Vec3 BossWorldRest{3.7f, 0.0f, 0.0f};
    inline static const rt::Vec3 TaskOut{-3000.0f, 16.0f, 0.0f};
    inline static const rt::Vec3 RightOut{3000.0f, 0.0f, 0.0f};
    inline static const rt::Vec3 LeftOut{-3000.0f, 0.0f, 0.0f};

    bool isSwitch = true;    // the home screen, not the garage, is in front
    bool isShop = true;      // false while the mystery shop opened from here is in front
    bool isStage = false;    // the garage is open
    float originPos = 0.0f;  // local y of "Dynamic" at rest
    RollingData rollingData;

    UIDisPlayView() { LayerType = UILayer::Permanent; }

    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Buttons.
    void Plus();
    void Recharge();
    void OnClickNoobMission();
    void OnClickShop();
    void OpenMysteryShop();
    void Interestlevels();
    void OnBossWorld();

    // Message handlers.
    void MoneyChange();
    void ChangePos();
    void ReceiveCloseNoobMissionPanel();
    void ReceiveCloseShoppingPanel();
    void CloseMysteryShop();
    void ShowReddotOrNot();
    void MoveOut();
    void MoveBack();
    void AddMoneySwitch();
    void CancelInteractable();
    void PlayAnim();
    void OnRef();

    void ActivitiesExist();
    void IoceClose();
    void IconShow();

    // "mm:ss" of a count of seconds; whole hours are dropped (3700 shows "01:40").
    static std::string GetSecondString(int second);
    // A cool-down or countdown text: white "Begin" at 0 or less, else the time in red.
    static std::string CountdownText(int second);

private:
    void FindWidgets();
    // The rewarded video of the money "+" was watched.
    void RechargePaid();
    void SetButtonsInteractable(bool value);
    // The mystery shop and world boss buttons by their conditions.
    void ShowTimedButtons();

    rt::Handle<rt::Node> dynamic;
    rt::Handle<rt::Text> moneyText;
    rt::Handle<rt::Button> btn_Recharge;
    rt::Handle<rt::Button> btn_Plus;
    rt::Handle<rt::Node> plus_Obj;
    rt::Handle<rt::Button> btn_noobMission;
    rt::Handle<rt::Node> noobMissionObj;
    rt::Handle<rt::Node> redDot;
    rt::Handle<rt::Button> shop_Btn;
    rt::Handle<rt::Node> shop_Obj;
    rt::Handle<rt::Button> mysteryShop_btn;
    rt::Handle<rt::Button> interest_btn;
    rt::Handle<rt::Image> interest_icon;
    rt::Handle<rt::Text> interestText;
    rt::Handle<rt::Button> bossWorld_Btn;
    rt::Handle<rt::Text> bossWorldText;
    rt::Handle<rt::Node> transition;
    rt::Handle<rt::Animator> testAnim;
};
