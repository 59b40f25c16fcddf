#pragma once

#include "game/data/PropertyType.h"
#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class AudioSource;
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The screen after the world boss has fallen: what its defeat paid (the fight already paid it),
// the coins with a shop button, and the way back home.
class UIWorldVictoryView : public UIBase {
public:
    static constexpr PropertyType upgradeType = PropertyType::Earnings;
    static constexpr const char* ContinueLabel = "Tap to continue";
    static constexpr const char* RewardLabel = "Reward:";
    static constexpr const char* Headline =
        "<color=#454E51>Beat </color><color=#9b1613>Opponent </color><color=#9b1613>Boss</color>";
    static constexpr const char* IconFolder = "UI/icon/Shopping";

    // The amount line: coins read as the award and the Earnings bonus in red ("1000" then a red
    // "+500" at 150 percent); material is the award alone.
    static std::string AwardText(int awardType, int award, int earningsPercent);

    UIWorldVictoryView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Buttons.
    void Next();
    void OnClickShopping();

    // Message handler.
    void GetMoneyChanged();

    bool HasLeft() const { return left; }

private:

    rt::Handle<rt::Node> purchase;
    rt::Handle<rt::Text> hint1;
    rt::Handle<rt::Text> awardMoney;
    rt::Handle<rt::Image> moneyIcon;
    rt::Handle<rt::Text> moneyText;
    rt::Handle<rt::Button> recharge;
    rt::Handle<rt::Button> continueButton;
    rt::Handle<rt::Text> continueText;
    rt::Handle<rt::Text> rewardText;
    rt::Handle<rt::AudioSource> victoryAudio;
    bool left = false;
};
