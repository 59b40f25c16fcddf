#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <set>
#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The screen that holds every small message window of the game, above everything else. Each
// window opens on its own message; its data waits in a payload slot of PlayerDataManager. The
// fragment, weapon-or-car and new-car notices report their closing with
// PlayerHasConfirmedTheFragment, on which the victory screen goes on.
class UIMessageTipsView : public UIBase {
public:
    static constexpr const char* DefaultTipText = "Purchase Succeed !";
    static constexpr const char* RewardTitle = "Get Reward!";
    static constexpr float RecycleSeconds = 0.2f;     // closing fade and shrink
    static constexpr float RecycleEndScale = 0.2f;

    UIMessageTipsView() { LayerType = UILayer::Popup; }

    UILayer Ref() override { return UILayer::Popup; }
    // Hides the coin-or-material window, the buff window and the dim background; the other
    // windows keep their state.
    void Show() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Message handlers, one per window.
    void ShowNormalWindow();
    void ShowCoinOrMatWindow();
    void ShowDobbleRewardWindow();
    void ShowFragmentWindow();
    void ShowFragmentWeapon();
    void ShowFoundNewCar();
    void ShowWeaponCarBuff();

    // OK buttons.
    void OnClickNormalTips();
    void OnClickGetCoinMatOK();
    void OnClickGetCoinAndMatDoubbleReward();
    void OnClickFragmentOK();
    void OnClickFragentWeaponOK();
    void OnClickFoundNewCar();

    // A window closing: opaque at once, then transparent and shrinking for 0.2 s; then the
    // window and the dim background are hidden and, if asked, PlayerHasConfirmedTheFragment is
    // sent. A second press while the window is already closing does nothing.
    void ClickRecycleWindows(rt::Node* window, rt::Node* dim, bool isSendMessage);

    // ---- widgets (paths under the screen's root) --------------------------------------------
    rt::Handle<rt::Node> blackBG;               // "RewardPanel"

    rt::Handle<rt::Node> getNormalTips;
    rt::Handle<rt::Text> normalText;

    rt::Handle<rt::Node> getCoinOrMat;
    rt::Handle<rt::Text> coinOrMatTitle;
    rt::Handle<rt::Image> coinOrMatIcon;
    rt::Handle<rt::Text> coinOrMatAmount;

    rt::Handle<rt::Node> getTwoTypeOfMoney;
    rt::Handle<rt::Text> twoTypeTitle;
    rt::Handle<rt::Text> twoTypeMoney;
    rt::Handle<rt::Text> twoTypeMat;

    rt::Handle<rt::Node> getFragmentCar;
    rt::Handle<rt::Text> fragmentGet;
    rt::Handle<rt::Text> fragmentCount;
    rt::Handle<rt::Text> fragmentCollect;

    rt::Handle<rt::Node> getFragmentWeapon;
    rt::Handle<rt::Node> weaponRewarObj;
    rt::Handle<rt::Image> weaponShow;
    rt::Handle<rt::Node> carRewarObj;
    rt::Handle<rt::Image> carShow;

    rt::Handle<rt::Node> foundNewCar;
    rt::Handle<rt::Image> newCarShow;

    rt::Handle<rt::Node> getWeaponCarBuff;

private:
    void BindOk(const std::string& window, void (UIMessageTipsView::*action)());
    // Shows the window (and the dim background when asked) and plays the opening animation.
    void Open(const rt::Handle<rt::Node>& window, bool withDim);

    std::set<const rt::Node*> closing;   // windows whose closing animation runs
};
