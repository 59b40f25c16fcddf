#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The bonus round is cooling down: the time left, a rewarded ad that skips the wait, and once
// the wait is over the Begin button in its place.
class UIActivityErrorView : public UIBase {
public:
    static constexpr const char* IconFolder = "UI/icon/Shopping";
    static constexpr const char* BeginLabel = "Begin";

    UIActivityErrorView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void Begin();
    // The ad button: a watched ad skips the wait.
    void Refresh();
    void Close();
    // The rewarded ad has been watched.
    void OnRefreshWatched();

    // "hh:mm:ss" of a second count, each part two digits.
    static std::string GetSecondString(int second);
    // "Cool Down <color=#9A1612>hh:mm:ss</color>".
    static std::string CoolDownText(int second);
    // "Challenge time: 30s".
    static std::string IntroduceText(int seconds);

private:
    // Ad button shown, Begin hidden.
    void ShowAdButton();
    void Leave();

    rt::Handle<rt::Node> reality;
    rt::Handle<rt::Image> activityIcon;
    rt::Handle<rt::Text> activity;
    rt::Handle<rt::Text> introduce;
    rt::Handle<rt::Button> close_Btn;
    rt::Handle<rt::Button> begin_Btn;
    rt::Handle<rt::Button> refresh_Btn;
    rt::Handle<rt::Text> beginText;
    rt::Handle<rt::Text> refreshText;
    bool leaving = false;   // the round was started or the screen closed on this showing
};
