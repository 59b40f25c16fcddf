#pragma once

#include "game/data/CheckConfig.h"
#include "game/data/PropertyType.h"
#include "game/save/CurrencyType.h"
#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>

struct AwardList;

namespace rt {
class AudioSource;
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The screen after a won fight: what the gate (or bonus round) pays, the tenfold coin offer by
// rewarded ad, the gate's one-off fragment or unlock, the progress to the next car, and on
// leaving the payment, the next gate or stage, the save and the way back home.
class UIVictoryView : public UIBase {
public:
    static constexpr PropertyType upgradeType = PropertyType::Earnings;
    static constexpr int AdMultiplier = 10;             // the rewarded ad pays ten times the coins
    static constexpr int BonusMaterialExtra = 50;       // added to a material bonus round's pick-ups
    static constexpr int BonusCoinsPerPick = 10;
    static constexpr int BonusCoinsBase = 1000;
    static constexpr int BonusRoundCoolDown = 300;      // s before the next bonus round
    static constexpr int ClearMarkersEvery = 5;         // gates per row of the stage map
    static constexpr int StarterWeapon = 50001;
    static constexpr int GiftWeapon = 60001;            // given after gate 2
    static constexpr int GiftWeaponType = 1;
    static constexpr int RatingGate = 5;
    static constexpr int StrengthenGuideGate = 5;        // of stage 1
    static constexpr int GiftGate = 3;                   // reached by winning gate 2
    static constexpr int LastGroupWithoutEarlyAds = 2;  // A/B group without interstitials on gates 1..4
    static constexpr int EarlyGates = 4;
    static constexpr const char* NextVersionTip = "Please waiting for next Version";
    static constexpr const char* RewardLabel = "Reward:";
    static constexpr const char* AdDescription = "Extra reward and dobble coins";
    static constexpr const char* ContinueLabel = "Tap to continue";
    static constexpr const char* BonusHeadline = "<color=#454E51>Challenge complete</color>";
    static constexpr const char* IconFolder = "UI/icon/Shopping";
    static constexpr const char* CarIconFolder = "UI/icon/Car";

    // What a won gate pays, by the row's award currency: Continue pays the Earnings share of the
    // award, the ad ten times that; material is never scaled. Other currencies pay nothing.
    static int ContinuePay(int awardID, int rewardCount, int upgradeValue);
    static int AdPay(int awardID, int rewardCount, int upgradeValue);
    // What a bonus round shows and pays, by its kind (InterestEnum value).
    static int BonusShown(int interest, int rewardCount);
    static int BonusPay(int interest, int rewardCount, int upgradeValue);
    // The headline of a won gate.
    static std::string GateHeadline(const std::string& enemyName, bool bossBlank);
    // Whether the screen asks for an interstitial on opening.
    static bool WantsInterstitial(bool bonusRound, int group, int gateNumber);

    // ---- screen state -------------------------------------------------------------------------
    CheckPoin check;
    int rewardCount = 0;
    int awardID = 0;
    int debris = 0;
    bool isBossGate = false;
    std::string enemyName;
    int upgradeLevel = 0;
    int upgradeValue = 0;
    CurrencyType currencyType = CurrencyType::Money;
    int awardItemID = 0;

    UIVictoryView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Buttons.
    void OnClickGetRewardNormal();
    void GotoNextStage();
    void OnClickShopping();
    // The rewarded ad has paid.
    void GetRewardNormalCallBack();

    // Message handlers.
    void GetMoneyChanged();
    void AfterShow();

    // The screen waits for the player to close the fragment or unlock notice.
    bool WaitingForNotice() const { return waitingForNotice; }
    // The player has left this opening (Continue or the ad).
    bool HasLeft() const { return left; }

private:
    void PreparePanel();
    void GrantDebris(const AwardList& entry);
    void AccountPanel();
    void ShowGateReward(bool withBlank);
    void UnlockCar();
    void ClearMarkersIfRowEnds();
    void RefreshNext();
    void Refresh();
    void GameClear();
    void SetIcons(const char* small, const char* large, bool sizeLarge);

    rt::Handle<rt::Node> rewardBlock;      // "VictoryPanel/Static"
    rt::Handle<rt::Text> headline;
    rt::Handle<rt::Node> rewardLine;
    rt::Handle<rt::Text> awardMoney;
    rt::Handle<rt::Text> rewardText;
    rt::Handle<rt::Image> moneyIcon;
    rt::Handle<rt::Node> adButtonNode;
    rt::Handle<rt::Button> adButton;
    rt::Handle<rt::Image> adIcon;
    rt::Handle<rt::Node> restartShow;
    rt::Handle<rt::Text> restartText;
    rt::Handle<rt::Node> unlockBG;
    rt::Handle<rt::Image> unlockImage;
    rt::Handle<rt::Image> bonusArt;   // a pile of what a bonus round pays, where gates show their offers
    rt::Handle<rt::Text> unlockText;
    rt::Handle<rt::Node> continueNode;
    rt::Handle<rt::Button> continueButton;
    rt::Handle<rt::Text> continueText;
    rt::Handle<rt::Node> purchase;
    rt::Handle<rt::Text> moneyText;
    rt::Handle<rt::Button> recharge;
    rt::Handle<rt::Node> confetti;
    rt::Handle<rt::AudioSource> victoryAudio;

    bool bonusRound = false;
    bool waitingForNotice = false;
    bool left = false;
    float unlockFill = 0.0f;   // the unlock image's material as the template set it
};
