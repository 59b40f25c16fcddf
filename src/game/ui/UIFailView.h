#pragma once

#include "game/data/CheckConfig.h"
#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>
#include <vector>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The screen after a lost ordinary gate: move on to the next gate without the win, or watch a
// rewarded ad for a consolation of coins and material and fight the same gate again.
class UIFailView : public UIBase {
public:
    static constexpr int GiftWeapon = 60001;
    static constexpr int GiftWeaponType = 1;
    static constexpr int GiftGate = 3;          // reached by losing gate 2
    static constexpr int RatingGate = 5;
    static constexpr int ClearMarkersEvery = 5;
    static constexpr int GroupWithoutEarlyAds = 2;
    static constexpr int EarlyGates = 4;
    static constexpr int LastGrowingStage = 6;  // from this stage on the consolation is fixed
    static constexpr const char* NextLabel = "Next";
    static constexpr const char* RestartLabel = "restart";
    static constexpr const char* SecondLine = "Losing Winning Streak";

    // The consolation of the ad path on a stage.
    static int ConsolationCoins(int stage);
    static int ConsolationMaterial(int stage);
    static std::string Headline(const std::string& enemyName);
    // Both defeat screens ask for an interstitial on these terms.
    static bool WantsInterstitial(int group, int gateNumber);
    // The hint lines a defeat screen picks from, the world boss's too.
    static const std::vector<std::string>& Hints();
    // One of `hints`, drawn at random; "" when there are none.
    static std::string PickHint(const std::vector<std::string>& hints);

    std::vector<std::string> introduce;
    CheckPoin check;
    std::string enemyName;

    UIFailView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;

    void OnClickNextBtn();
    void OnClickRestartBtn();
    // The rewarded ad has paid.
    void ClickRestartBtn();

    bool HasLeft() const { return left; }

private:
    void ResetFight();

    rt::Handle<rt::Image> restartShow;
    rt::Handle<rt::Text> hint1;
    rt::Handle<rt::Text> hint2;
    rt::Handle<rt::Button> nextButton;
    rt::Handle<rt::Text> nextText;
    rt::Handle<rt::Button> restartButton;
    rt::Handle<rt::Text> restartText;
    rt::Handle<rt::Text> tips;
    bool left = false;
};
