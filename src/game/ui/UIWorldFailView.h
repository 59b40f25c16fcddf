#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>
#include <vector>

namespace rt {
class Button;
class Image;
class Text;
} // namespace rt

// The screen after a lost world-boss attempt: how much of the boss is left (it keeps that damage),
// a random hint, "Again" to skip the cool-down by rewarded ad, or back home.
class UIWorldFailView : public UIBase {
public:
    static constexpr const char* Headline = "Opponent Boss Beat you!";
    static constexpr const char* ContinueLabel = "Tap to continue";
    static constexpr const char* RestartLabel = "Again";

    std::vector<std::string> introduce;

    UIWorldFailView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;

    // Buttons.
    void Restart();
    void Continue();
    // The rewarded ad has paid: the cool-down is gone.
    void ClickRestartBtn();

    bool HasLeft() const { return left; }

private:

    rt::Handle<rt::Image> lifebar;
    rt::Handle<rt::Text> showHP;
    rt::Handle<rt::Text> tips;
    rt::Handle<rt::Button> restartButton;
    rt::Handle<rt::Text> restartText;
    rt::Handle<rt::Button> continueButton;
    rt::Handle<rt::Text> continueText;
    rt::Handle<rt::Text> hint1;
    bool left = false;
};
